// Times the library's sorts against std::stable_sort and std::sort on the same
// inputs, and ends with a table of their ratios.
//
// The merge sort's trace goes to /dev/null, as for a user who discards it; the
// benchmark's own report is written to the original standard output.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tris.hpp"

namespace {

enum class Pattern {
  Shuffled,
  Ascending,
  Descending,
  AllEqual,
  Distinct16,
  PipeOrgan,
  PushFront,
  PushMiddle
};

constexpr Pattern kPatterns[] = {Pattern::Shuffled,  Pattern::Ascending,  Pattern::Descending,
                                 Pattern::AllEqual,  Pattern::Distinct16, Pattern::PipeOrgan,
                                 Pattern::PushFront, Pattern::PushMiddle};

const char* name(Pattern p) {
  switch (p) {
    case Pattern::Shuffled:
      return "shuffled";
    case Pattern::Ascending:
      return "ascending";
    case Pattern::Descending:
      return "descending";
    case Pattern::AllEqual:
      return "all_equal";
    case Pattern::Distinct16:
      return "16_distinct";
    case Pattern::PipeOrgan:
      return "pipe_organ";
    case Pattern::PushFront:
      return "push_front";
    case Pattern::PushMiddle:
      return "push_middle";
  }
  return "?";
}

// n values of the pattern; "shuffled" is uniformly random 64-bit values.
std::vector<long> makeInput(Pattern p, std::size_t n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<long> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    const long k = static_cast<long>(i);
    const long count = static_cast<long>(n);
    switch (p) {
      case Pattern::Shuffled:
        v[i] = static_cast<long>(rng());
        break;
      case Pattern::Ascending:
        v[i] = k;
        break;
      case Pattern::Descending:
        v[i] = count - k;
        break;
      case Pattern::AllEqual:
        v[i] = 42;
        break;
      case Pattern::Distinct16:
        v[i] = static_cast<long>(rng() % 16);
        break;
      case Pattern::PipeOrgan:
        v[i] = k < count / 2 ? k : count - k;
        break;
      case Pattern::PushFront:
        v[i] = k + 1;
        break;
      case Pattern::PushMiddle:
        v[i] = k;
        break;
    }
  }
  if (p == Pattern::PushFront && n != 0) v[n - 1] = 0;
  if (p == Pattern::PushMiddle && n != 0) {
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::rotate(middle, middle + 1, v.end());
  }
  return v;
}

// Small tables are timed a batch at a time, so that the clock's cost stays
// negligible. The tables of a batch are different draws of the pattern: copies
// of one table would let the branch predictor learn it.
constexpr std::size_t kBatchElements = 65536;

std::size_t batchSize(std::size_t n) {
  return std::max<std::size_t>(1, kBatchElements / std::max<std::size_t>(n, 1));
}

// The batch's tables, one after the other.
std::vector<long> makeBatch(Pattern p, std::size_t n) {
  std::vector<long> tables;
  for (std::size_t b = 0; b < batchSize(n); ++b) {
    const std::vector<long> one = makeInput(p, n, n * 1000 + b);
    tables.insert(tables.end(), one.begin(), one.end());
  }
  return tables;
}

using SortFn = void (*)(long*, std::size_t);

void stdStableSort(long* a, std::size_t n) {
  std::stable_sort(a, a + n);
}
void stdSort(long* a, std::size_t n) {
  std::sort(a, a + n);
}
// The usual textbook top-down merge sort, untraced, as a reference point:
// closed ranges [l, r], two fresh arrays per merge, int indexes, and <= to
// take the left head.
void textbookMerge(long a[], int l, int m, int r) {
  const int n1 = m - l + 1;
  const int n2 = r - m;
  long* L = new long[static_cast<std::size_t>(n1)];
  long* R = new long[static_cast<std::size_t>(n2)];
  for (int i = 0; i < n1; i++)
    L[i] = a[l + i];
  for (int j = 0; j < n2; j++)
    R[j] = a[m + 1 + j];
  int i = 0;
  int j = 0;
  int k = l;
  while (i < n1 && j < n2) {
    if (L[i] <= R[j]) {
      a[k++] = L[i++];
    } else {
      a[k++] = R[j++];
    }
  }
  while (i < n1)
    a[k++] = L[i++];
  while (j < n2)
    a[k++] = R[j++];
  delete[] L;
  delete[] R;
}

void textbookMergeSort(long a[], int l, int r) {
  if (l < r) {
    const int m = l + (r - l) / 2;
    textbookMergeSort(a, l, m);
    textbookMergeSort(a, m + 1, r);
    textbookMerge(a, l, m, r);
  }
}

void textbook(long* a, std::size_t n) {
  textbookMergeSort(a, 0, static_cast<int>(n) - 1);
}
void merge(long* a, std::size_t n) {
  triFusion(a, n);
}
void insertion(long* a, std::size_t n) {
  triInsertion(a, n);
}

// Sorts fresh copies of the batch; only the sorting is timed. The reported
// time is that of one batch, and "per_table_ns" that of one table.
void timeSort(benchmark::State& state, SortFn sort, std::size_t n, const std::vector<long>& batch) {
  const std::size_t tables = batchSize(n);
  std::vector<long> work(batch.size());
  double seconds = 0;
  for (auto _ : state) {
    std::copy(batch.begin(), batch.end(), work.begin());
    benchmark::ClobberMemory();
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t b = 0; b < tables; ++b)
      sort(work.data() + b * n, n);
    benchmark::ClobberMemory();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    seconds += took.count();
  }
  for (std::size_t b = 0; b < tables; ++b) {
    if (!std::is_sorted(work.begin() + static_cast<std::ptrdiff_t>(b * n),
                        work.begin() + static_cast<std::ptrdiff_t>((b + 1) * n))) {
      state.SkipWithError("not sorted");
    }
  }
  state.counters["per_table_ns"] = benchmark::Counter(seconds * 1e9 / static_cast<double>(tables),
                                                      benchmark::Counter::kAvgIterations);
}

struct Contender {
  const char* name;
  SortFn sort;
};

constexpr std::size_t kInsertionSizes[] = {8, 32, 256, 2000};
constexpr std::size_t kMergeSizes[] = {1000, 100000, 1000000};

std::string key(const std::string& sort, Pattern p, std::size_t n) {
  return sort + "/" + name(p) + "/" + std::to_string(n);
}

void registerAll() {
  const auto add = [](const Contender& c, Pattern p, std::size_t n) {
    benchmark::RegisterBenchmark(key(c.name, p, n).c_str(),
                                 [c, n, batch = makeBatch(p, n)](benchmark::State& state) {
                                   timeSort(state, c.sort, n, batch);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  };
  const Contender references[] = {{"std::stable_sort", stdStableSort}, {"std::sort", stdSort}};
  for (const Pattern p : kPatterns) {
    for (const std::size_t n : kInsertionSizes) {
      add({"triInsertion", insertion}, p, n);
      for (const Contender& c : references)
        add(c, p, n);
    }
    for (const std::size_t n : kMergeSizes) {
      add({"triFusion", merge}, p, n);
      add({"textbook", textbook}, p, n);
      for (const Contender& c : references)
        add(c, p, n);
    }
  }
}

// The console report, followed by the ratios of each sort to the standard
// library's on the same pattern and size (medians when repetitions are asked).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (single || median) {
        std::string fn = run.run_name.function_name;
        times_[fn] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // One table a sort: a row a pattern, a column a size, each cell the sort's
  // time over std::stable_sort's and over std::sort's.
  void Finalize() override {
    std::ostream& out = GetOutputStream();
    out << std::fixed << std::setprecision(2);
    table(out, "triFusion", kMergeSizes);
    table(out, "textbook", kMergeSizes);
    table(out, "triInsertion", kInsertionSizes);
    out << "\n";
    const auto vsStable = [&](const char* what, Pattern p, std::size_t n, double limit) {
      goal(out, what, key("triFusion", p, n), key("std::stable_sort", p, n), limit);
    };
    vsStable("triFusion on 10^6 shuffled vs std::stable_sort", Pattern::Shuffled, 1000000, 1.35);
    vsStable("triFusion on 10^3 shuffled vs std::stable_sort", Pattern::Shuffled, 1000, 2.0);
    vsStable("triFusion on 10^6 ascending vs std::stable_sort", Pattern::Ascending, 1000000, 7.0);
    for (const std::size_t n : kMergeSizes) {
      const std::string what = "triFusion on " + std::to_string(n) + " shuffled vs textbook";
      goal(out, what.c_str(), key("triFusion", Pattern::Shuffled, n),
           key("textbook", Pattern::Shuffled, n), 1.0);
    }
    goal(out, "triInsertion on 32 shuffled vs std::sort",
         key("triInsertion", Pattern::Shuffled, 32), key("std::sort", Pattern::Shuffled, 32), 0.9);
  }

 private:
  template <std::size_t K>
  void table(std::ostream& out, const char* sort, const std::size_t (&sizes)[K]) const {
    out << "\n" << sort << " (time over std::stable_sort / over std::sort)\n\n| pattern |";
    for (const std::size_t n : sizes)
      out << " n = " << n << " |";
    out << "\n|---|";
    for (std::size_t k = 0; k < K; ++k)
      out << "---:|";
    out << "\n";
    for (const Pattern p : kPatterns) {
      out << "| " << name(p) << " |";
      for (const std::size_t n : sizes) {
        const double own = time(key(sort, p, n));
        const double stable = time(key("std::stable_sort", p, n));
        const double plain = time(key("std::sort", p, n));
        if (own > 0 && stable > 0 && plain > 0) {
          out << " " << own / stable << " / " << own / plain << " |";
        } else {
          out << " - |";
        }
      }
      out << "\n";
    }
  }

  double time(const std::string& k) const {
    const auto it = times_.find(k);
    return it == times_.end() ? 0 : it->second;
  }

  void goal(std::ostream& out, const char* what, const std::string& own, const std::string& ref,
            double limit) const {
    if (time(own) <= 0 || time(ref) <= 0) return;
    const double ratio = time(own) / time(ref);
    out << "goal: " << what << ": " << std::fixed << std::setprecision(2) << ratio << " (at most "
        << limit << ") " << (ratio <= limit ? "met" : "MISSED") << "\n";
  }

  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Keep the report on the original standard output, and send the trace,
  // which goes through stdout, to /dev/null.
  std::fflush(stdout);
  const int reportFd = dup(STDOUT_FILENO);
  if (reportFd < 0 || std::freopen("/dev/null", "w", stdout) == nullptr) {
    std::perror("tris-bench: cannot redirect the trace");
    return 1;
  }
  std::ofstream report("/proc/self/fd/" + std::to_string(reportFd));
  if (!report) {
    std::cerr << "tris-bench: cannot open the report stream\n";
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  registerAll();
  RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  reporter.SetOutputStream(&report);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
