#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "support.hpp"
#include "tris.hpp"

using support::Pattern;
using support::Placement;

namespace {

// Small tables and ranges, traced exactly: the two lines of a table of no
// element or one; the one line of an empty range at the very last index,
// where no bound may wrap around; the post-order of a two-element range; and
// neighbours of a range never touched.
TEST(MergeSort, SmallRangesAreTracedExactly) {
  struct Case {
    const char* what;
    std::vector<long> table;
    std::size_t first;  // sousTriFusion's range, or SIZE_MAX for triFusion of the table
    std::size_t size;
    const char* trace;
    std::vector<long> after;
  };
  const Case cases[] = {
      {"empty table", {}, SIZE_MAX, 0, "Sous Tri fusion\nTri fusion\n", {}},
      {"one element", {LONG_MIN}, SIZE_MAX, 0, "Sous Tri fusion\nTri fusion\n", {LONG_MIN}},
      {"empty range at the last index", {}, SIZE_MAX, SIZE_MAX, "Sous Tri fusion\n", {}},
      {"two elements",
       {9, 8, 2, 1, 7},
       2,
       4,
       "Sous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n",
       {9, 8, 1, 2, 7}},
      {"a range between neighbours",
       {100, -100, 5, 4, 3, 2, 1, -5, 100, -100},
       2,
       8,
       nullptr,
       {100, -100, -5, 1, 2, 3, 4, 5, 100, -100}},
  };
  for (const Case& c : cases) {
    std::vector<long> t = c.table;
    long* A = t.empty() ? nullptr : t.data();
    const std::string trace = support::captureStdout([&] {
      if (c.first == SIZE_MAX && c.size == 0) {
        triFusion(A, t.size());
      } else {
        sousTriFusion(A, c.first, c.size);
      }
    });
    if (c.trace != nullptr) {
      EXPECT_EQ(trace, c.trace) << c.what;
    }
    EXPECT_EQ(t, c.after) << c.what;
  }
}

TEST(MergeSort, SampleTableGoesThroughTheExpectedMerges) {
  long t[] = {3, 2, 5, 1, 4};
  support::captureStdout([&] {
    fusion(t, 0, 1, 2);
    EXPECT_EQ(std::vector<long>(t, t + 5), (std::vector<long>{2, 3, 5, 1, 4}));
    fusion(t, 3, 4, 5);
    EXPECT_EQ(std::vector<long>(t, t + 5), (std::vector<long>{2, 3, 5, 1, 4}));
    fusion(t, 2, 3, 5);
    EXPECT_EQ(std::vector<long>(t, t + 5), (std::vector<long>{2, 3, 1, 4, 5}));
    fusion(t, 0, 2, 5);
  });
  EXPECT_EQ(std::vector<long>(t, t + 5), (std::vector<long>{1, 2, 3, 4, 5}));
}

// An empty run is never read: the runs sit right against a guard page.
TEST(Fusion, EmptyRunLeavesTheRangeAsItWas) {
  const std::vector<long> run = {-3, 0, 0, LONG_MAX};
  for (const Placement where : {Placement::BeforeGuard, Placement::AfterGuard}) {
    support::Table table(run, where);
    EXPECT_EQ(support::captureStdout([&] { fusion(table.data(), 0, 0, 4); }),
              "Malloc\nCopySousTable\n");
    EXPECT_EQ(table.values(), run);
    EXPECT_EQ(support::captureStdout([&] { fusion(table.data(), 0, 4, 4); }),
              "Malloc\nCopySousTable\n");
    EXPECT_EQ(table.values(), run);
  }
}

TEST(Fusion, MergesValuesBeyond32BitsWhole) {
  std::vector<long> t = {LONG_MIN, -(1L << 40), 1L << 33, -(1L << 33), 7, LONG_MAX};
  support::captureStdout([&] { fusion(t.data(), 0, 3, 6); });
  EXPECT_EQ(t, (std::vector<long>{LONG_MIN, -(1L << 40), -(1L << 33), 7, 1L << 33, LONG_MAX}));
}

// Runs that are not ascending give no sorted result, but the range still
// holds the same values: nothing is lost or duplicated.
TEST(Fusion, UnsortedRunsAreRearrangedNotCorrupted) {
  std::vector<long> t = support::makeInput(Pattern::Random, 40);
  std::vector<long> before = t;
  support::captureStdout([&] { fusion(t.data(), 0, 17, 40); });
  std::sort(before.begin(), before.end());
  std::sort(t.begin(), t.end());
  EXPECT_EQ(t, before);
}

TEST(CopySousTable, CopiesTheSubTableAndNothingElse) {
  const long mainT[] = {1, 2, 3, 4, 5};
  long underT[] = {0, 0, 0, 0};
  copySousTable(mainT, underT, 1, 3);
  EXPECT_EQ(std::vector<long>(underT, underT + 4), (std::vector<long>{2, 3, 4, 0}));
  copySousTable(mainT, underT, 5, 0);
  copySousTable(mainT, nullptr, 0, 0);
  EXPECT_EQ(std::vector<long>(underT, underT + 4), (std::vector<long>{2, 3, 4, 0}));
}

// A range past index 2^31 - 1: every index of the merge must be as wide as the
// table. Only the pages around the range are touched.
TEST(MergeSort, SortsARangePastIndexTwoToThe31) {
  constexpr std::size_t kFirst = (std::size_t{1} << 31) - 4;
  constexpr std::size_t kEnd = (std::size_t{1} << 31) + 4;
  support::SparseTable sparse(kEnd + 1);
  long* A = sparse.data();
  if (A == nullptr) GTEST_SKIP() << "no room for a sparse mapping of 16 GiB";

  A[kFirst - 1] = LONG_MIN;
  A[kEnd] = LONG_MAX;
  const std::vector<long> values = {8, -(1L << 35), 6, 5, 4, 3, 1L << 35, 1};
  std::copy(values.begin(), values.end(), A + kFirst);
  support::captureStdout([&] { sousTriFusion(A, kFirst, kEnd); });

  const std::vector<long> expected = support::sorted(values);
  EXPECT_EQ(std::vector<long>(A + kFirst, A + kEnd), expected);
  EXPECT_EQ(A[kFirst - 1], LONG_MIN);
  EXPECT_EQ(A[kEnd], LONG_MAX);
}

}  // namespace

namespace {

// fusion at every split of tables of several patterns, against std::merge:
// runs of unequal lengths, runs that are wholly ordered, repeated values.
TEST(Fusion, MatchesStdMergeAtEverySplit) {
  for (const Pattern p : support::kAllPatterns) {
    for (const std::size_t n : {1UL, 2UL, 7UL, 40UL}) {
      for (std::size_t middle = 0; middle <= n; ++middle) {
        std::vector<long> t = support::makeInput(p, n, middle);
        std::sort(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(middle));
        std::sort(t.begin() + static_cast<std::ptrdiff_t>(middle), t.end());
        std::vector<long> expected(n);
        std::merge(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(middle),
                   t.begin() + static_cast<std::ptrdiff_t>(middle), t.end(), expected.begin());
        support::Table table(t, Placement::BeforeGuard);
        support::captureStdout([&] { fusion(table.data(), 0, middle, n); });
        EXPECT_EQ(table.values(), expected) << support::name(p) << " " << n << " " << middle;
      }
    }
  }
}

}  // namespace
