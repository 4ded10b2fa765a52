#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "support.hpp"
#include "tris.hpp"

using support::Placement;

namespace {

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

// A slice of a larger table, values beyond 32 bits and the extremes among
// them: only the slice changes, and every value moves whole. (A table past
// index 2^31 cannot be sorted in a test: the sort stores every key back, so
// every page of it would become real memory.)
TEST(InsertionSort, SliceLeavesItsNeighboursAlone) {
  struct Case {
    std::vector<long> table;
    std::size_t first;
    std::size_t n;
    std::vector<long> after;
  };
  const Case cases[] = {
      {{LONG_MAX, 4, -1, 3, 0, LONG_MIN}, 1, 4, {LONG_MAX, -1, 0, 3, 4, LONG_MIN}},
      {{-5, 9, 1L << 40, 7, -6, 5, LONG_MIN, 3, 1, 5},
       1,
       8,
       {-5, LONG_MIN, -6, 1, 3, 5, 7, 9, 1L << 40, 5}},
  };
  for (const Case& c : cases) {
    std::vector<long> t = c.table;
    triInsertion(t.data() + c.first, c.n);
    EXPECT_EQ(t, c.after);
  }
}

}  // namespace
