// The mistakes' library: each mistake's source is the page's listing with
// exactly the lines its table names changed, and each mistake's run ends on
// every table with every step inside it. Where each run first departs from
// the library's is checked from tris-explain's JSON steps, by
// check_mistakes.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mistakes.hpp"
#include "support.hpp"

namespace {

using support::readFile;

// Splits at newlines and drops them. Empty lines inside the text are kept, but a final newline
// adds no extra one: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Each mistake's source is the listing with the lines the table says it
// replaces changed to its text, and nothing more: the table and the sources
// are what mistakes.cmake made of mistakes.txt, which the test of that
// reader checks on files of its own.
TEST(Mistakes, EachIsTheListingWithItsLinesChangedAndNothingMore) {
  const std::vector<std::string> listing = linesOf(readFile(TRIS_SOURCE_DIR "/player/listing.cpp"));
  ASSERT_GE(mistakes::kMistakeCount, 10U);
  std::set<std::string> names;
  for (std::size_t k = 0; k < mistakes::kMistakeCount; ++k) {
    const mistakes::Mistake& m = mistakes::kMistakes[k];
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(names.insert(m.name).second);
    EXPECT_NE(std::string(m.english), "");
    EXPECT_NE(std::string(m.french), m.english);
    // The lines replaced are in the listing, and the new ones differ.
    ASSERT_GE(m.line, 1U);
    ASSERT_GE(m.replaced, 1U);
    ASSERT_LE(m.line - 1 + m.replaced, listing.size());
    const auto at = [&listing](std::size_t line) {
      return listing.begin() + static_cast<long>(line);
    };
    const std::vector<std::string> replacement = linesOf(m.text);
    ASSERT_FALSE(replacement.empty());
    ASSERT_NE(std::vector<std::string>(at(m.line - 1), at(m.line - 1 + m.replaced)), replacement)
        << "a change that changes nothing";
    // In the part of the listing of its sort.
    const bool inInsertion =
        std::find(listing.begin(), at(m.line - 1), "//== insertion") != at(m.line - 1);
    EXPECT_EQ(inInsertion, m.insertion);

    // The source compiled is the listing with those lines replaced, its
    // values of type long as values that count the work, between the
    // declarations it needs and the function that runs it.
    std::vector<std::string> changed(listing.begin(), at(m.line - 1));
    changed.insert(changed.end(), replacement.begin(), replacement.end());
    changed.insert(changed.end(), at(m.line - 1 + m.replaced), listing.end());
    for (std::string& line : changed)
      for (std::size_t w = line.find("long"); w != std::string::npos; w = line.find("long", w + 1))
        line.replace(w, 4, "Value");
    std::string space = m.name;
    std::replace(space.begin(), space.end(), '-', '_');
    const std::vector<std::string> source =
        linesOf(readFile(TRIS_MISTAKES_DIR "/mistake_" + space + ".cpp"));
    const auto from = std::find(source.begin(), source.end(), listing.front());
    ASSERT_NE(from, source.end());
    ASSERT_GE(static_cast<std::size_t>(source.end() - from), changed.size());
    EXPECT_EQ(std::vector<std::string>(from, from + static_cast<long>(changed.size())), changed);
    const std::vector<std::string> after(from + static_cast<long>(changed.size()), source.end());
    const std::vector<std::string> ending = {
        "",
        "Work observe(long A[], size_t n, TrisObserver& observer) {",
        "  const RunScope run(A, n, observer);",
        std::string("  ") + (m.insertion ? "triInsertion" : "triFusion") + "(valuesOf(A), n);",
        "  return work();",
        "}",
        "",
        "}  // namespace mistakes::" + space,
        std::string("// NOLINT") + "END"};
    EXPECT_EQ(after, ending);
    EXPECT_EQ(mistakes::find(m.name), &m);
  }
  EXPECT_EQ(mistakes::find("list"), nullptr);
  EXPECT_EQ(mistakes::find(""), nullptr);
}

// Checks every step against the table of the run: the table itself, every
// index inside it or inside the run it names.
class Bounds final : public TrisObserver {
 public:
  Bounds(const long* A, std::size_t n) : A_(A), n_(n) {}

  // Only notes the result, for the test to check once the run is over. A failure sticks: after it,
  // the && chain no longer calls inside().
  void step(const TrisStep& s) noexcept override {
    ++steps;
    ok = ok && s.A == A_ && s.n == n_ && inside(s);
  }

  std::size_t steps = 0;
  bool ok = true;

 private:
  bool inside(const TrisStep& s) noexcept {
    switch (s.kind) {
      case TrisStepKind::RangeStarted:
      case TrisStepKind::RangeSorted:
        return s.first <= s.size && s.size <= n_;
      case TrisStepKind::MergeStarted:
        // Kept for the ElementMerged steps that follow, which are checked by run and index alone.
        // A merge of 2, 3, 5 has runs of 1 and 2 elements, so the right run allows indexes 0 and
        // 1.
        n1_ = s.middle - s.first;
        n2_ = s.size - s.middle;
        // Strict on both sides: a merge with an empty run fails. It also rejects bounds out of
        // order, for which the subtractions above would have wrapped around.
        return s.first < s.middle && s.middle < s.size && s.size <= n_;
      case TrisStepKind::MergeDone:
        return s.first < s.middle && s.middle < s.size && s.size <= n_;
      case TrisStepKind::ElementMerged:
        return s.i < n_ && s.from < (s.run == TrisRun::Left ? n1_ : n2_);
      case TrisStepKind::TraceLine:
        return !s.line.empty();
      case TrisStepKind::KeyTaken:
        // The index is tested first, so the table is not read outside its bounds.
        return s.i < n_ && s.cle == A_[s.i];
      case TrisStepKind::KeyCompared:
      case TrisStepKind::KeyMoved:
        // The indexes are unsigned: a j that went below 0 would be huge and fail here.
        return s.i < n_ && s.j < s.i;
      case TrisStepKind::KeyStored:
      case TrisStepKind::KeyInserted:
        // Equality is allowed, for a key that stays where it was.
        return s.i < n_ && s.to <= s.i;
      default:
        // Any other kind fails the run, MergedInPlace among them.
        return false;
    }
  }

  const long* A_;
  std::size_t n_;
  std::size_t n1_ = 0, n2_ = 0;
};

TEST(Mistakes, EveryRunEndsInsideItsTable) {
  // The smallest tables, equal values and the extremes of long, where a comparison done by
  // subtraction would overflow.
  std::vector<std::vector<long>> tables = {
      {}, {7}, {2, 1}, {1, 1}, {LONG_MAX, LONG_MIN}, {LONG_MIN, LONG_MAX, LONG_MIN, 0, LONG_MAX}};
  for (const support::Pattern p : support::kAllPatterns)
    for (const std::size_t n : {3UL, 5UL, 8UL, 17UL, 64UL})
      tables.push_back(support::makeInput(p, n));
  for (std::size_t k = 0; k < mistakes::kMistakeCount; ++k) {
    const mistakes::Mistake& m = mistakes::kMistakes[k];
    for (const std::vector<long>& input : tables) {
      std::vector<long> table = input;
      Bounds bounds(table.data(), table.size());
      m.observe(table.data(), table.size(), bounds);
      SCOPED_TRACE(std::string(m.name) + " on " + std::to_string(input.size()) + " values");
      EXPECT_TRUE(bounds.ok);
      if (!m.insertion) {
        // Asked of the merge sorts only: an insertion sort has no key to take in a table of no
        // element or one, and may report nothing.
        EXPECT_GT(bounds.steps, 0U);
      }
      // Nothing but the table's own values, however wrong their places.
      for (const long v : table)
        EXPECT_NE(std::find(input.begin(), input.end(), v), input.end()) << v;
    }
  }
}

}  // namespace
