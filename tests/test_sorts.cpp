// Both sorts against std::sort, on every pattern of input, at sizes around
// the powers of two and beyond, in tables placed where a stray access
// faults: the merge sort with the trace it must write, the insertion sort
// silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "support.hpp"
#include "tris.hpp"

using support::Pattern;
using support::Placement;

namespace {

enum class Sort { Merge, Insertion };

using Case = std::tuple<Sort, Pattern, std::size_t, Placement>;

std::string caseName(const testing::TestParamInfo<Case>& info) {
  const auto& [sort, pattern, n, placement] = info.param;
  return std::string(sort == Sort::Merge ? "Merge_" : "Insertion_") + support::name(pattern) + "_" +
         std::to_string(n) + "_" + support::name(placement);
}

// The trace of a table of n elements: 2n - 1 "Sous Tri fusion" (one when n
// is 0), n - 1 pairs "Malloc" then "CopySousTable", and "Tri fusion" last.
void expectMergeTrace(const std::string& trace, std::size_t n) {
  const std::size_t merges = n == 0 ? 0 : n - 1;
  const std::size_t calls = n == 0 ? 1 : 2 * n - 1;
  EXPECT_EQ(support::countLines(trace, "Sous Tri fusion"), calls);
  EXPECT_EQ(support::countLines(trace, "Malloc"), merges);
  EXPECT_EQ(support::countLines(trace, "CopySousTable"), merges);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'),
            static_cast<long>(calls + 2 * merges + 1));
  const std::string pair = "Malloc\nCopySousTable\n";
  std::size_t pairs = 0;
  for (auto at = trace.find(pair); at != std::string::npos; at = trace.find(pair, at + 1))
    ++pairs;
  EXPECT_EQ(pairs, merges);
  EXPECT_TRUE(trace.size() >= 11 && trace.compare(trace.size() - 11, 11, "Tri fusion\n") == 0);
}

class SortsMatchStdSort : public testing::TestWithParam<Case> {};

TEST_P(SortsMatchStdSort, SortAndWriteWhatTheyShould) {
  const auto& [sort, pattern, n, placement] = GetParam();
  const std::vector<long> input = support::makeInput(pattern, n);
  support::Table table(input, placement);
  const std::string out = support::captureStdout([&, sort = sort, n = n] {
    if (sort == Sort::Merge) {
      triFusion(table.data(), n);
    } else {
      triInsertion(table.data(), n);
    }
  });
  EXPECT_EQ(table.values(), support::sorted(input));
  if (sort == Sort::Merge) {
    expectMergeTrace(out, n);
  } else {
    EXPECT_EQ(out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Patterns, SortsMatchStdSort,
                         testing::Combine(testing::Values(Sort::Merge, Sort::Insertion),
                                          testing::ValuesIn(support::kAllPatterns),
                                          testing::Values(0, 1, 2, 3, 5, 8, 13, 31, 32, 33, 64, 100,
                                                          127, 128, 129, 1000, 1023, 3001),
                                          testing::ValuesIn(support::kAllPlacements)),
                         caseName);

}  // namespace
