// Checks the sorts on arbitrary tables: triFusion and triInsertion against
// std::sort, the observed merge sort against triFusion (the same table, the
// same trace, and each merged element reported once), the code the
// step-through page shows against the observed sorts (the same table, trace
// and steps), and fusion of two sorted runs against std::merge.
//
// Input: one control byte, then the table as 8-byte values. The control byte
// picks where fusion splits the table and, with its top bit, makes every
// scratch allocation fail, which drives the merge without scratch.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_seam.hpp"
#include "capture.hpp"
#include "listing.hpp"
#include "observer.hpp"
#include "tris.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The trace as the observed sort reports it, and each merge's elements.
class Steps final : public TrisObserver {
 public:
  void step(const TrisStep& s) noexcept override {
    switch (s.kind) {
      case TrisStepKind::MergeStarted:
        next_ = s.first;
        end_ = s.size;
        break;
      case TrisStepKind::ElementMerged:
        check(s.i == next_++ && s.i < end_);
        break;
      case TrisStepKind::MergeDone:
        check(!scratch || next_ == end_);
        break;
      case TrisStepKind::TraceLine:
        trace.append(s.line);
        trace += '\n';
        break;
      default:
        break;
    }
  }

  bool scratch = true;  // whether the merges get their scratch tables
  std::string trace;

 private:
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The merge sort's trace goes to a file of its own, read back to compare.
  capture::stdoutToFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const std::size_t n = (size - 1) / sizeof(long);
  std::vector<long> input(n);
  if (n != 0) std::memcpy(input.data(), data + 1, n * sizeof(long));
  const seam::Fail failure = (control & 0x80) != 0 ? seam::Fail::All : seam::Fail::None;

  std::vector<long> expected = input;
  std::sort(expected.begin(), expected.end());

  // Exact-size copies, so that a stray access shows under AddressSanitizer.
  std::vector<long> merged = input;
  merged.shrink_to_fit();
  seam::Stats stats;
  const std::string trace = capture::stdoutOf(
      [&] { stats = seam::record([&] { triFusion(merged.data(), n); }, failure); });
  check(merged == expected);
  check(stats.liveBlocks == 0);
  check(stats.allocations == (n == 0 ? 0 : 2 * (n - 1)));

  std::vector<long> observed = input;
  observed.shrink_to_fit();
  Steps steps;
  steps.scratch = failure == seam::Fail::None;
  steps.trace.reserve(trace.size());  // nothing allocated while recording
  const seam::Stats observedStats =
      seam::record([&] { triFusionObserved(observed.data(), n, steps); }, failure);
  check(observed == merged);
  check(steps.trace == trace);
  check(observedStats.liveBlocks == 0);

  std::vector<long> inserted = input;
  inserted.shrink_to_fit();
  triInsertion(inserted.data(), n);
  check(inserted == expected);

  // The page's code, which always has its scratch tables.
  for (const bool merge : {true, false}) {
    if (merge && failure != seam::Fail::None) continue;
    std::vector<long> shown = input;
    listing::recorded().clear();
    const std::string shownTrace = capture::stdoutOf([&] {
      if (merge) {
        listing::triFusion(shown.data(), n);
      } else {
        listing::triInsertion(shown.data(), n);
      }
    });
    listing::Records library;
    std::vector<long> sorted = input;
    if (merge) {
      triFusionObserved(sorted.data(), n, library);
    } else {
      triInsertionObserved(sorted.data(), n, library);
    }
    check(shown == expected && sorted == expected);
    check(shownTrace == (merge ? trace : ""));
    check(listing::recorded() == library.records);
  }

  // Two sorted runs, split where the control byte says.
  const std::size_t middle = n == 0 ? 0 : (control & 0x7f) % (n + 1);
  std::vector<long> runs = input;
  std::sort(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(middle));
  std::sort(runs.begin() + static_cast<std::ptrdiff_t>(middle), runs.end());
  std::vector<long> reference(n);
  std::merge(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(middle),
             runs.begin() + static_cast<std::ptrdiff_t>(middle), runs.end(), reference.begin());
  const seam::Stats mergeStats = seam::record([&] { fusion(runs.data(), 0, middle, n); }, failure);
  check(runs == reference);
  check(mergeStats.liveBlocks == 0);
  return 0;
}
