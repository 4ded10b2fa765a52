// Allocation behaviour of the sorts, seen through the malloc/free seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_seam.hpp"
#include "observer.hpp"
#include "support.hpp"
#include "tris.hpp"

using support::Pattern;

namespace {

struct SortRun {
  std::vector<long> table;
  std::string trace;
  seam::Stats stats;
};

SortRun runTriFusion(const std::vector<long>& input, seam::Fail mode, std::size_t nth) {
  SortRun run{input, {}, {}};
  run.trace = support::captureStdout([&] {
    run.stats = seam::record([&] { triFusion(run.table.data(), run.table.size()); }, mode, nth);
  });
  return run;
}

// Each scratch allocation of a sort fails in turn, then all of them: the table
// still ends sorted, the trace is the normal one, and every block handed out
// comes back.
TEST(AllocationFailure, SortStillSortsAndReleasesEverything) {
  for (const std::size_t n : {2UL, 3UL, 5UL, 16UL, 37UL}) {
    const std::vector<long> input = support::makeInput(Pattern::Random, n);
    const SortRun normal = runTriFusion(input, seam::Fail::None, 0);
    ASSERT_EQ(normal.stats.allocations, 2 * (n - 1));
    ASSERT_EQ(normal.table, support::sorted(input));

    for (std::size_t nth = 1; nth <= 2 * (n - 1); ++nth) {
      const SortRun run = runTriFusion(input, seam::Fail::Nth, nth);
      EXPECT_EQ(run.table, normal.table) << "n " << n << ", failing allocation " << nth;
      EXPECT_EQ(run.trace, normal.trace) << "n " << n << ", failing allocation " << nth;
      EXPECT_EQ(run.stats.failed, 1U);
      EXPECT_EQ(run.stats.liveBlocks, 0U) << "n " << n << ", failing allocation " << nth;
      EXPECT_EQ(run.stats.frees, run.stats.allocations - 1);
    }

    const SortRun none = runTriFusion(input, seam::Fail::All, 0);
    EXPECT_EQ(none.table, normal.table) << "n " << n;
    EXPECT_EQ(none.trace, normal.trace) << "n " << n;
    EXPECT_EQ(none.stats.frees, 0U);
  }
}

// Without any scratch, the in-place merge handles every input pattern.
TEST(AllocationFailure, InPlaceMergeSortsEveryPattern) {
  for (const Pattern p : support::kAllPatterns) {
    for (const std::size_t n : {64UL, 1000UL, 1001UL}) {
      const std::vector<long> input = support::makeInput(p, n);
      const SortRun run = runTriFusion(input, seam::Fail::All, 0);
      EXPECT_EQ(run.table, support::sorted(input)) << support::name(p) << " " << n;
    }
  }
}

// The observed merge sort is the same code: without scratch it still sorts,
// reports the same trace, and every merge it reports is done when reported:
// each says, before its trace lines, that it merged its range in place, and
// reports no element.
class MergeCheck final : public TrisObserver {
 public:
  void step(const TrisStep& s) noexcept override {
    switch (s.kind) {
      case TrisStepKind::MergeStarted:
        open = {s.first, s.middle, s.size};
        linesSinceStart = 0;
        break;
      case TrisStepKind::MergedInPlace:
        ++inPlace;
        merged = merged && linesSinceStart == 0 && s.first == open[0] && s.middle == open[1] &&
                 s.size == open[2] && std::is_sorted(s.A + s.first, s.A + s.size);
        break;
      case TrisStepKind::ElementMerged:
        merged = false;
        break;
      case TrisStepKind::MergeDone:
        merged = merged && std::is_sorted(s.A + s.first, s.A + s.size);
        break;
      case TrisStepKind::TraceLine:
        ++linesSinceStart;
        trace.append(s.line);
        trace += '\n';
        break;
      default:
        break;
    }
  }
  bool merged = true;
  std::size_t inPlace = 0;
  std::array<std::size_t, 3> open = {};
  std::size_t linesSinceStart = 0;
  std::string trace;
};

TEST(AllocationFailure, ObservedSortWithoutScratch) {
  const std::vector<long> input = support::makeInput(Pattern::Random, 300);
  const SortRun normal = runTriFusion(input, seam::Fail::None, 0);
  std::vector<long> table = input;
  MergeCheck check;
  const seam::Stats stats =
      seam::record([&] { triFusionObserved(table.data(), table.size(), check); }, seam::Fail::All);
  EXPECT_EQ(stats.allocations, 2 * (input.size() - 1));
  EXPECT_EQ(table, normal.table);
  EXPECT_EQ(check.trace, normal.trace);
  EXPECT_TRUE(check.merged);
  EXPECT_EQ(check.inPlace, input.size() - 1);
}

// An empty run needs no scratch: a null answer for it is not a failure, and
// the other run's block is still released.
TEST(AllocationFailure, NullForAnEmptyRunIsHarmless) {
  for (const std::size_t nth : {1UL, 2UL}) {
    std::vector<long> t = {5, 1, 2, 3};
    seam::Stats stats;
    const std::string trace = support::captureStdout([&] {
      stats = seam::record([&] { fusion(t.data(), 1, nth == 1 ? 1 : 4, 4); }, seam::Fail::Nth, nth);
    });
    EXPECT_EQ(trace, "Malloc\nCopySousTable\n");
    EXPECT_EQ(t, (std::vector<long>{5, 1, 2, 3}));
    EXPECT_EQ(stats.liveBlocks, 0U);
  }
}

// 2(n - 1) allocations for n elements, all released, and never more than n
// longs of scratch alive at once: the top merge holds exactly that.
TEST(AllocationProfile, MergeSortScratchStaysWithinTheTable) {
  for (const std::size_t n : {1000UL, 1001UL, 4096UL, 4099UL}) {
    const SortRun run = runTriFusion(support::makeInput(Pattern::Random, n), seam::Fail::None, 0);
    EXPECT_EQ(run.stats.allocations, 2 * (n - 1)) << n;
    EXPECT_EQ(run.stats.frees, run.stats.allocations) << n;
    EXPECT_EQ(run.stats.liveBlocks, 0U) << n;
    EXPECT_FALSE(run.stats.overflow);
    EXPECT_EQ(run.stats.peakBytes, n * sizeof(long)) << n;
  }
}

TEST(AllocationProfile, InsertionSortAllocatesNothing) {
  std::vector<long> t = support::makeInput(Pattern::Random, 500);
  const seam::Stats stats = seam::record([&] { triInsertion(t.data(), t.size()); });
  EXPECT_EQ(stats.allocations, 0U);
  EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
}

TEST(AllocationProfile, TinyTablesAllocateNothing) {
  long one[] = {4};
  seam::Stats stats;
  support::captureStdout([&] {
    stats = seam::record([&] {
      triFusion(nullptr, 0);
      triFusion(one, 1);
    });
  });
  EXPECT_EQ(stats.allocations, 0U);
}

}  // namespace
