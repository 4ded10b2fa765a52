// The observed sorts: the same steps as the public ones, reported in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "observer.hpp"
#include "support.hpp"
#include "tris.hpp"

using support::Pattern;

namespace {

// Writes every step as a line of text, and checks each against the table.
class Log final : public TrisObserver {
 public:
  Log(const long* table, std::size_t n) : table_(table), n_(n) {}

  // Every record names the table and its length, and leaves the members its
  // kind does not name at zero.
  void step(const TrisStep& s) noexcept override {
    recordsOk = recordsOk && s.A == table_ && s.n == n_;
    switch (s.kind) {
      case TrisStepKind::RangeStarted:
        recordsOk = recordsOk && s.middle == 0 && s.i == 0 && s.from == 0 && s.to == 0 &&
                    s.cle == 0 && s.line.empty();
        rangeStarted(s.A, s.first, s.size);
        break;
      case TrisStepKind::RangeSorted:
        rangeSorted(s.A, s.first, s.size);
        break;
      case TrisStepKind::MergeStarted:
        mergeStarted(s.A, s.first, s.middle, s.size);
        break;
      case TrisStepKind::ElementMerged:
        recordsOk = recordsOk && s.first == 0 && s.size == 0 && s.to == 0 && s.line.empty();
        elementMerged(s.A, s.i, s.run, s.from);
        break;
      case TrisStepKind::MergeDone:
        mergeDone(s.A, s.first, s.size);
        break;
      case TrisStepKind::TraceLine:
        recordsOk = recordsOk && s.first == 0 && s.size == 0 && s.i == 0;
        traceLine(s.line);
        break;
      case TrisStepKind::KeyInserted:
        recordsOk = recordsOk && s.first == 0 && s.size == 0 && s.from == 0 && s.line.empty();
        keyInserted(s.A, s.n, s.i, s.cle, s.to);
        break;
      case TrisStepKind::MergedInPlace:
        // Only without scratch, which these tests always have.
        recordsOk = false;
        break;
      case TrisStepKind::KeyTaken:
        keysOk = keysOk && s.A[s.i] == s.cle;
        key = s.i;
        nextJ = s.i - 1;
        steps += "T" + std::to_string(s.i) + " ";
        break;
      case TrisStepKind::KeyCompared:
        keysOk = keysOk && s.i == key && s.j == nextJ && s.j < s.i;
        compared = s.j;
        ++comparisons;
        steps += "C" + std::to_string(s.j) + " ";
        break;
      case TrisStepKind::KeyMoved:
        keysOk = keysOk && s.i == key && s.j == compared && s.A[s.j + 1] == s.A[s.j];
        nextJ = s.j - 1;
        ++movesSeen;
        steps += "M" + std::to_string(s.j) + " ";
        break;
      case TrisStepKind::KeyStored:
        // Stopped by a comparison, or by j passing below 0, which is no
        // comparison.
        keysOk = keysOk && s.i == key && s.to == nextJ + 1 && s.A[s.to] == s.cle &&
                 (s.to == 0 || compared == s.to - 1);
        stoppedByComparison += s.to != 0;
        steps += "S" + std::to_string(s.to) + " ";
        break;
    }
  }

  void rangeStarted(const long* /*A*/, std::size_t first, std::size_t size) {
    text += "range " + std::to_string(first) + "," + std::to_string(size) + "\n";
    open.push_back(first);
  }
  void rangeSorted(const long A[], std::size_t first, std::size_t size) {
    sortedOk = sortedOk && std::is_sorted(A + first, A + size) && open.back() == first;
    open.pop_back();
    text += "sorted " + std::to_string(first) + "," + std::to_string(size) + "\n";
  }
  void mergeStarted(const long A[], std::size_t first, std::size_t middle, std::size_t size) {
    runsOk =
        runsOk && std::is_sorted(A + first, A + middle) && std::is_sorted(A + middle, A + size);
    left.assign(A + first, A + middle);
    right.assign(A + middle, A + size);
    next = first;
    taken[0] = taken[1] = 0;
    text += "merge " + std::to_string(first) + "," + std::to_string(middle) + "," +
            std::to_string(size) + "\n";
  }
  // Each index of the range once, from first up, each run's elements in
  // their order, and A[i] the element named.
  void elementMerged(const long A[], std::size_t i, TrisRun run, std::size_t from) {
    const std::vector<long>& source = run == TrisRun::Left ? left : right;
    std::size_t& count = taken[run == TrisRun::Left ? 0 : 1];
    elementsOk =
        elementsOk && i == next && from == count && from < source.size() && A[i] == source[from];
    ++next;
    ++count;
    ++elements;
    order += (run == TrisRun::Left ? "L" : "R") + std::to_string(from) + " ";
  }
  void mergeDone(const long A[], std::size_t first, std::size_t size) {
    elementsOk = elementsOk && next == size && taken[0] == left.size();
    sortedOk = sortedOk && std::is_sorted(A + first, A + size);
    text += "merged\n";
  }
  void traceLine(std::string_view line) {
    trace.append(line);
    trace += '\n';
  }
  void keyInserted(const long A[], std::size_t n, std::size_t i, long cle, std::size_t to) {
    keysOk = keysOk && A[to] == cle && to <= i && std::is_sorted(A, A + i + 1) && n > i;
    moved += i - to;
    ++keys;
  }

  std::string text;
  bool recordsOk = true;
  std::string order;  // the runs and indexes of the elements merged
  std::string trace;
  std::vector<std::size_t> open;
  bool sortedOk = true;
  bool runsOk = true;
  bool keysOk = true;
  bool elementsOk = true;
  std::vector<long> left;
  std::vector<long> right;
  std::size_t next = 0;
  std::size_t taken[2] = {};
  std::size_t elements = 0;
  std::size_t moved = 0;
  std::size_t keys = 0;
  std::string steps;  // the insertion sort's steps: T(aken), C(ompared), M(oved), S(tored)
  std::size_t key = 0;
  std::size_t nextJ = 0;
  std::size_t compared = 0;
  std::size_t comparisons = 0;
  std::size_t movesSeen = 0;
  std::size_t stoppedByComparison = 0;

 private:
  const long* table_;
  std::size_t n_;
};

// Elements the merges of a table of m elements write: each merge its range.
std::size_t mergedElements(std::size_t m) {
  return m < 2 ? 0 : m + mergedElements(m / 2) + mergedElements(m - m / 2);
}

TEST(Observer, SampleStepsInOrder) {
  long t[] = {3, 2, 5, 1, 4};
  Log log(t, 5);
  triFusionObserved(t, 5, log);
  EXPECT_EQ(log.text,
            "range 0,5\nrange 0,2\nrange 0,1\nsorted 0,1\nrange 1,2\nsorted 1,2\n"
            "merge 0,1,2\nmerged\nsorted 0,2\nrange 2,5\nrange 2,3\nsorted 2,3\n"
            "range 3,5\nrange 3,4\nsorted 3,4\nrange 4,5\nsorted 4,5\nmerge 3,4,5\n"
            "merged\nsorted 3,5\nmerge 2,3,5\nmerged\nsorted 2,5\nmerge 0,2,5\nmerged\n"
            "sorted 0,5\n");
  EXPECT_EQ(log.order, "R0 L0 L0 R0 R0 R1 L0 R0 L0 L1 R1 R2 ");
}

// Of equal heads the right run's goes first; a run used up leaves the rest
// of the other to be taken in order.
TEST(Observer, ElementsFollowTheMergesRules) {
  struct Case {
    std::vector<long> table;
    std::string order;
  };
  const Case cases[] = {
      {{7, 7}, "R0 L0 "},
      {{1, 2, 3, 4}, "L0 R0 L0 R0 L0 L1 R0 R1 "},
      {{4, 3, 2, 1}, "R0 L0 R0 L0 R0 R1 L0 L1 "},
      {{5, 5, 5}, "R0 L0 R0 R1 L0 "},
  };
  for (const Case& c : cases) {
    std::vector<long> t = c.table;
    Log log(t.data(), t.size());
    triFusionObserved(t.data(), t.size(), log);
    EXPECT_EQ(log.order, c.order);
    EXPECT_TRUE(log.elementsOk);
  }
}

// The insertion sort reports each comparison it makes, each move and where
// each key is stored: when j passes below 0, no comparison is made.
TEST(Observer, InsertionStepsInOrder) {
  long t[] = {3, 2, 8, 4, 1};
  Log log(t, 5);
  triInsertionObserved(t, 5, log);
  EXPECT_EQ(log.steps, "T1 C0 M0 S0 T2 C1 S2 T3 C2 M2 C1 S2 T4 C3 M3 C2 M2 C1 M1 C0 M0 S0 ");
  EXPECT_TRUE(log.keysOk);
}

// The observed merge sort sorts like triFusion and reports exactly the trace
// triFusion writes, line for line; the observed insertion sort reports every
// key, and the moves add up to the table's inversions.
TEST(Observer, SameStepsAsThePublicSorts) {
  for (const Pattern p : support::kAllPatterns) {
    for (const std::size_t n : {0UL, 1UL, 2UL, 3UL, 17UL, 200UL}) {
      const std::vector<long> input = support::makeInput(p, n);
      std::vector<long> plain = input;
      const std::string trace =
          support::captureStdout([&] { triFusion(plain.data(), plain.size()); });
      std::vector<long> observed = input;
      Log log(observed.data(), n);
      EXPECT_EQ(support::captureStdout([&] { triFusionObserved(observed.data(), n, log); }), "");
      EXPECT_EQ(observed, plain);
      EXPECT_EQ(log.trace, trace) << support::name(p) << " " << n;
      EXPECT_TRUE(log.sortedOk && log.runsOk && log.open.empty() && log.recordsOk);
      EXPECT_TRUE(log.elementsOk) << support::name(p) << " " << n;
      EXPECT_EQ(log.elements, mergedElements(n)) << support::name(p) << " " << n;

      std::size_t inversions = 0;
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j)
          inversions += input[i] > input[j];
      }
      std::vector<long> inserted = input;
      Log keys(inserted.data(), n);
      triInsertionObserved(inserted.data(), n, keys);
      EXPECT_EQ(inserted, support::sorted(input));
      EXPECT_TRUE(keys.keysOk && keys.recordsOk) << support::name(p) << " " << n;
      EXPECT_EQ(keys.keys, n == 0 ? 0 : n - 1);
      EXPECT_EQ(keys.moved, inversions);
      EXPECT_EQ(keys.movesSeen, inversions);
      EXPECT_EQ(keys.comparisons, inversions + keys.stoppedByComparison);
    }
  }
}

}  // namespace
