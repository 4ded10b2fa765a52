/*
 * Captures what affichertab writes to stdout and compares it whole, so that a missing space or
 * line feed fails too. The cases cover extreme values, a count below the table's length, and
 * counts that allow no output.
 */
#include <gtest/gtest.h>

#include <climits>

#include "support.hpp"
#include "utils.hpp"

namespace {

TEST(Affichertab, WritesEachValueWholeWithATrailingSpace) {
  // Cut to 32 bits, -(1L << 40) would print as 0.
  const long T[] = {3, 0, -1, -(1L << 40), LONG_MIN, LONG_MAX};
  EXPECT_EQ(support::captureStdout([&] { affichertab(T, 6); }),
            "3 \n0 \n-1 \n-1099511627776 \n-9223372036854775808 \n"
            "9223372036854775807 \n");
}

TEST(Affichertab, WritesOnlyTheFirstSElements) {
  const long T[] = {7, 8, 9};
  EXPECT_EQ(support::captureStdout([&] { affichertab(T, 1); }), "7 \n");
}

TEST(Affichertab, ZeroOrNegativeCountWritesNothing) {
  const long T[] = {1};
  for (const int s : {0, -1, INT_MIN}) {
    EXPECT_EQ(support::captureStdout([&] { affichertab(T, s); }), "") << s;
  }
  EXPECT_EQ(support::captureStdout([] { affichertab(nullptr, 0); }), "");
}

}  // namespace
