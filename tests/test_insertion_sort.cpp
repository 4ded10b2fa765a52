#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "support.hpp"
#include "tris.hpp"

using support::Pattern;
using support::Placement;

namespace {

class InsertionSortMatchesStdSort : public testing::TestWithParam<support::SortCase> {};

TEST_P(InsertionSortMatchesStdSort, SortsSilently) {
  const Pattern pattern = std::get<0>(GetParam());
  const std::size_t n = std::get<1>(GetParam());
  const Placement placement = std::get<2>(GetParam());
  const std::vector<long> input = support::makeInput(pattern, n);
  const std::vector<long> expected = support::sorted(input);

  support::Table table(input, placement);
  EXPECT_EQ(support::captureStdout([&] { triInsertion(table.data(), n); }), "");
  EXPECT_EQ(table.values(), expected);
}

INSTANTIATE_TEST_SUITE_P(Patterns, InsertionSortMatchesStdSort,
                         testing::Combine(testing::ValuesIn(support::kAllPatterns),
                                          testing::Values(0, 1, 2, 3, 5, 8, 31, 32, 33, 100, 1000,
                                                          3001),
                                          testing::ValuesIn(support::kAllPlacements)),
                         support::sortCaseName);

TEST(InsertionSort, EmptyAndSingleTablesAreNotRead) {
  triInsertion(nullptr, 0);
  // A single element right against the guard pages on both sides.
  for (const Placement where : {Placement::BeforeGuard, Placement::AfterGuard}) {
    support::Table one({LONG_MIN}, where);
    triInsertion(one.data(), 1);
    EXPECT_EQ(one.values(), std::vector<long>{LONG_MIN});
  }
}

TEST(InsertionSort, SortsTheExampleTable) {
  std::vector<long> t = {3, 2, 8, 4, 1, 6, 7, 5};
  triInsertion(t.data(), t.size());
  EXPECT_EQ(t, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(InsertionSort, SliceLeavesItsNeighboursAlone) {
  std::vector<long> t = {LONG_MAX, 4, -1, 3, 0, LONG_MIN};
  triInsertion(t.data() + 1, 4);
  EXPECT_EQ(t, (std::vector<long>{LONG_MAX, -1, 0, 3, 4, LONG_MIN}));
}

// Tables that start past index 2^31 of a sparse mapping, or end past it.
// (A table of more than 2^31 elements cannot be tested this way: the sort
// stores every key back, so every page of it would become real memory.)
TEST(InsertionSort, SortsTablesPastIndexTwoToThe31) {
  constexpr std::size_t kMark = std::size_t{1} << 31;
  support::SparseTable sparse(kMark + 64);
  long* mapping = sparse.data();
  if (mapping == nullptr) GTEST_SKIP() << "no room for a sparse mapping of 16 GiB";

  const std::vector<long> values = {9, 1L << 40, 7, -6, 5, LONG_MIN, 3, 1};
  const std::vector<long> expected = support::sorted(values);
  for (const std::size_t first : {kMark - 4, kMark + 8}) {
    long* A = mapping + first;
    A[-1] = -5;
    A[values.size()] = 5;
    std::copy(values.begin(), values.end(), A);
    triInsertion(A, values.size());
    EXPECT_EQ(std::vector<long>(A, A + values.size()), expected) << first;
    EXPECT_EQ(A[-1], -5);
    EXPECT_EQ(A[values.size()], 5);
  }
}

}  // namespace
