// Helpers shared by the tests: stdout capture, a file's bytes, a folder of a
// test's own, input patterns, tables placed where a stray access faults, and
// a sparse mapping for very large indexes.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace support {

// The bytes of the file at path; none if it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of the test's own, removed with it, so that the suites of two
// builds can run at the same time.
class Folder {
 public:
  Folder() {
    std::string pattern = testing::TempDir() + "/tris-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error(std::strerror(errno));
    path_ = pattern;
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& path() const { return path_; }

  // The names in the folder, sorted, each followed by a space: what a
  // program left there.
  std::string listing() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.insert(entry.path().filename().string());
    std::string text;
    for (const std::string& name : names)
      text += name + " ";
    return text;
  }

 private:
  std::string path_;
};

// Runs fn with stdout redirected to a temporary file and returns what it wrote.
template <typename Fn>
std::string captureStdout(Fn&& fn) {
  std::fflush(stdout);
  std::FILE* sink = std::tmpfile();
  const int saved = dup(STDOUT_FILENO);
  if (sink == nullptr || saved < 0 || dup2(fileno(sink), STDOUT_FILENO) < 0) {
    std::abort();
  }
  fn();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);

  std::string text;
  std::rewind(sink);
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, sink)) > 0) {
    text.append(chunk, got);
  }
  std::fclose(sink);
  return text;
}

// Number of lines of text equal to line (without its line feed).
inline std::size_t countLines(const std::string& text, const std::string& line) {
  std::size_t count = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, end - start, line) == 0 && end - start == line.size()) {
      ++count;
    }
    start = end + 1;
  }
  return count;
}

enum class Pattern { Random, Ascending, Descending, AllEqual, FewDistinct, Extremes };

inline const char* name(Pattern p) {
  switch (p) {
    case Pattern::Random:
      return "Random";
    case Pattern::Ascending:
      return "Ascending";
    case Pattern::Descending:
      return "Descending";
    case Pattern::AllEqual:
      return "AllEqual";
    case Pattern::FewDistinct:
      return "FewDistinct";
    case Pattern::Extremes:
      return "Extremes";
  }
  return "?";
}

inline void PrintTo(Pattern p, std::ostream* os) {
  *os << name(p);
}

inline constexpr Pattern kAllPatterns[] = {Pattern::Random,      Pattern::Ascending,
                                           Pattern::Descending,  Pattern::AllEqual,
                                           Pattern::FewDistinct, Pattern::Extremes};

// n values of the given pattern; values span the whole signed 64-bit range
// except where the pattern says otherwise.
inline std::vector<long> makeInput(Pattern p, std::size_t n, std::uint64_t seed = 1) {
  std::mt19937_64 rng(seed + n);
  std::vector<long> v(n);
  const long half = static_cast<long>(n / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const long k = static_cast<long>(i);
    switch (p) {
      case Pattern::Random:
        v[i] = static_cast<long>(rng());
        break;
      case Pattern::Ascending:
        v[i] = (k - half) * (1L << 40);
        break;
      case Pattern::Descending:
        v[i] = (half - k) * 3;
        break;
      case Pattern::AllEqual:
        v[i] = -7;
        break;
      case Pattern::FewDistinct:
        v[i] = static_cast<long>(rng() % 4) - 2;
        break;
      case Pattern::Extremes: {
        static constexpr long kValues[] = {LONG_MIN,     LONG_MAX,     0,          -1, 1,
                                           INT_MIN - 1L, INT_MAX + 1L, -(1L << 40)};
        v[i] = kValues[rng() % (sizeof kValues / sizeof kValues[0])];
        break;
      }
    }
  }
  return v;
}

// The values in ascending order, as std::sort leaves them.
inline std::vector<long> sorted(std::vector<long> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Where a test table lives, so that a read or write just outside it faults.
enum class Placement {
  HeapBlock,    // a heap block of exactly n longs (caught by the sanitizers)
  BeforeGuard,  // ends at a page that cannot be touched
  AfterGuard,   // starts just after a page that cannot be touched
};

inline constexpr Placement kAllPlacements[] = {Placement::HeapBlock, Placement::BeforeGuard,
                                               Placement::AfterGuard};

inline const char* name(Placement p) {
  switch (p) {
    case Placement::HeapBlock:
      return "Heap";
    case Placement::BeforeGuard:
      return "BeforeGuard";
    case Placement::AfterGuard:
      return "AfterGuard";
  }
  return "?";
}

inline void PrintTo(Placement p, std::ostream* os) {
  *os << name(p);
}

// One case of a sort's differential test, and its name in the test list.
using SortCase = std::tuple<Pattern, std::size_t, Placement>;

inline std::string sortCaseName(const testing::TestParamInfo<SortCase>& info) {
  return std::string(name(std::get<0>(info.param))) + "_" +
         std::to_string(std::get<1>(info.param)) + "_" + name(std::get<2>(info.param));
}

// A table of longs holding a copy of the given values, placed as asked.
class Table {
 public:
  Table(const std::vector<long>& values, Placement where) : size_(values.size()) {
    if (where == Placement::HeapBlock) {
      heap_ = std::make_unique<long[]>(size_);
      data_ = heap_.get();
    } else {
      const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
      const std::size_t dataPages = (size_ * sizeof(long) + page - 1) / page;
      mapSize_ = (dataPages + 2) * page;
      void* m = mmap(nullptr, mapSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (m == MAP_FAILED) std::abort();
      map_ = static_cast<char*>(m);
      if (dataPages != 0 && mprotect(map_ + page, dataPages * page, PROT_READ | PROT_WRITE) != 0) {
        std::abort();
      }
      char* start = map_ + page;
      if (where == Placement::BeforeGuard) {
        start += dataPages * page - size_ * sizeof(long);
      }
      data_ = reinterpret_cast<long*>(start);
    }
    std::copy(values.begin(), values.end(), data_);
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table() {
    if (map_ != nullptr) munmap(map_, mapSize_);
  }

  long* data() { return data_; }
  std::vector<long> values() const { return {data_, data_ + size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<long[]> heap_;
  char* map_ = nullptr;
  std::size_t mapSize_ = 0;
  long* data_ = nullptr;
};

// An anonymous mapping of count longs, reserved but not backed: only the pages
// a test touches become memory, so indexes past 2^31 cost almost nothing.
class SparseTable {
 public:
  explicit SparseTable(std::size_t count) : bytes_(count * sizeof(long)) {
    void* m = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    data_ = m == MAP_FAILED ? nullptr : static_cast<long*>(m);
  }
  SparseTable(const SparseTable&) = delete;
  SparseTable& operator=(const SparseTable&) = delete;
  ~SparseTable() {
    if (data_ != nullptr) munmap(data_, bytes_);
  }

  long* data() { return data_; }

 private:
  std::size_t bytes_;
  long* data_;
};

}  // namespace support
