// The code the step-through page shows is the sorts' code: compiled here, it
// leaves every table as the library does, writes the same trace and makes
// the same steps as the library's observed sorts, in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing.hpp"
#include "support.hpp"
#include "tris.hpp"

using support::Pattern;

namespace {

// What one sort of one input leaves behind: the table as sorted, the text it wrote to stdout and
// the steps it reported. Both helpers below fill the same three members, so the test can compare
// them pair by pair.
struct SortRun {
  std::vector<long> table;
  std::string trace;
  std::vector<listing::Record> steps;
};

SortRun ofListing(const std::vector<long>& input, bool merge) {
  SortRun run{input, {}, {}};
  // The record outlives a run, so without this the steps of the previous sort would come first in
  // this one's.
  listing::recorded().clear();
  run.trace = support::captureStdout([&] {
    if (merge) {
      listing::triFusion(run.table.data(), run.table.size());
    } else {
      listing::triInsertion(run.table.data(), run.table.size());
    }
  });
  run.steps = listing::recorded();
  return run;
}

// Sorts the input twice: the public sort gives the table and the trace, then the observed sort, on
// a fresh copy, gives the steps.
SortRun ofLibrary(const std::vector<long>& input, bool merge) {
  SortRun run{input, {}, {}};
  run.trace = support::captureStdout([&] {
    if (merge) {
      triFusion(run.table.data(), run.table.size());
    } else {
      triInsertion(run.table.data(), run.table.size());
    }
  });
  listing::Records records;
  std::vector<long> observed = input;
  if (merge) {
    triFusionObserved(observed.data(), observed.size(), records);
  } else {
    triInsertionObserved(observed.data(), observed.size(), records);
  }
  // Ties the two runs together: the steps describe the table returned only if both sorts end on
  // the same one.
  EXPECT_EQ(observed, run.table);
  run.steps = records.records;
  return run;
}

TEST(Listing, SortsTracesAndStepsAsTheLibrary) {
  for (const Pattern p : support::kAllPatterns) {
    for (const std::size_t n : {0UL, 1UL, 2UL, 3UL, 5UL, 8UL, 17UL, 64UL, 100UL}) {
      const std::vector<long> input = support::makeInput(p, n);
      for (const bool merge : {true, false}) {
        const SortRun shown = ofListing(input, merge);
        const SortRun library = ofLibrary(input, merge);
        const std::string what = std::string(support::name(p)) + " " + std::to_string(n) +
                                 (merge ? ", merge" : ", insertion");
        EXPECT_EQ(shown.table, library.table) << what;
        EXPECT_EQ(shown.trace, library.trace) << what;
        // Fatal, because the loop below indexes both vectors by the length of the first.
        ASSERT_EQ(shown.steps.size(), library.steps.size()) << what;
        for (std::size_t k = 0; k < shown.steps.size(); ++k)
          ASSERT_TRUE(shown.steps[k] == library.steps[k]) << what << ", step " << k + 1;
      }
    }
  }
}

}  // namespace
