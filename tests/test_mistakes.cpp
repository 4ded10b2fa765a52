// The mistakes' library: each mistake's source is the page's listing with
// exactly the lines mistakes/mistakes.txt names changed, read here on their
// own, and each mistake's run ends on every table with every step inside
// it. Where each run first departs from the library's is checked from
// tris-explain's JSON steps, by check_mistakes.py.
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

// A mistake as mistakes.txt gives it.
struct Entry {
  std::string name, sort, english, french;
  // The "- " and "+ " lines in file order, without their markers. The replacement may stay empty,
  // for a mistake that only removes lines.
  std::vector<std::string> old, replacement;
};

// Each "name: " line opens an entry, and the field lines after it fill the last one opened, so
// their order within an entry matters only among the "- " lines and among the "+ " lines.
std::vector<Entry> readEntries() {
  std::vector<Entry> entries;
  for (const std::string& line : linesOf(readFile(TRIS_SOURCE_DIR "/mistakes/mistakes.txt"))) {
    const auto field = [&line](const char* key) {
      const std::string k = key;
      // A search back from position 0 can match only at the start of the line, so this tests for a
      // prefix. The callers have already tested the same key.
      return line.rfind(k, 0) == 0 ? line.substr(k.size()) : std::string("\x01");
    };
    if (line.rfind("name: ", 0) == 0) {
      entries.push_back(Entry{field("name: "), "", "", "", {}, {}});
    } else if (entries.empty() || line.empty() || line[0] == '#') {
      // Comments, blank lines and whatever precedes the first name. This branch comes before the
      // other fields because they call back(), which needs an entry.
      continue;
    } else if (line.rfind("sort: ", 0) == 0) {
      entries.back().sort = field("sort: ");
    } else if (line.rfind("en: ", 0) == 0) {
      entries.back().english = field("en: ");
    } else if (line.rfind("fr: ", 0) == 0) {
      entries.back().french = field("fr: ");
    } else if (line.rfind("- ", 0) == 0) {
      // Only the two-character marker goes: the indentation stays, since the line is compared with
      // the listing's exactly.
      entries.back().old.push_back(line.substr(2));
    } else if (line.rfind("+ ", 0) == 0) {
      entries.back().replacement.push_back(line.substr(2));
    } else {
      ADD_FAILURE() << "a line of mistakes.txt that is no field: " << line;
    }
  }
  return entries;
}

TEST(Mistakes, EachIsTheListingWithItsLinesChangedAndNothingMore) {
  const std::vector<std::string> listing = linesOf(readFile(TRIS_SOURCE_DIR "/player/listing.cpp"));
  const std::vector<Entry> entries = readEntries();
  // The loop below uses one index for both tables, so they must agree in length as well as in
  // order.
  ASSERT_EQ(entries.size(), mistakes::kMistakeCount);
  ASSERT_GE(entries.size(), 10U);
  std::set<std::string> names;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    const mistakes::Mistake& m = mistakes::kMistakes[k];
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(names.insert(e.name).second);
    EXPECT_EQ(m.name, e.name);
    EXPECT_EQ(m.insertion, e.sort == "insertion");
    EXPECT_TRUE(e.sort == "merge" || e.sort == "insertion");
    EXPECT_EQ(m.english, e.english);
    EXPECT_EQ(m.french, e.french);
    ASSERT_FALSE(e.old.empty());
    ASSERT_NE(e.old, e.replacement) << "a change that changes nothing";
    // The lines replaced are where the table says, once in the listing.
    ASSERT_GE(m.line, 1U);
    ASSERT_LE(m.line - 1 + e.old.size(), listing.size());
    EXPECT_EQ(m.replaced, e.old.size());
    const auto at = [&listing](std::size_t line) {
      return listing.begin() + static_cast<long>(line);
    };
    EXPECT_TRUE(std::equal(e.old.begin(), e.old.end(), at(m.line - 1)));
    std::string text;
    for (const std::string& line : e.replacement)
      text += line + "\n";
    EXPECT_EQ(m.text, text);

    // The source compiled is the listing with those lines replaced, between
    // the declarations it needs and the function that runs it.
    std::vector<std::string> changed(listing.begin(), at(m.line - 1));
    changed.insert(changed.end(), e.replacement.begin(), e.replacement.end());
    changed.insert(changed.end(), at(m.line - 1 + e.old.size()), listing.end());
    // The name with its hyphens turned into underscores serves both the source's file name and its
    // namespace.
    std::string space = e.name;
    std::replace(space.begin(), space.end(), '-', '_');
    const std::vector<std::string> source =
        linesOf(readFile(TRIS_MISTAKES_DIR "/mistake_" + space + ".cpp"));
    // The listing's first line marks where the declarations end, so a mistake that changed that
    // very line would not be found here.
    const auto from = std::find(source.begin(), source.end(), listing.front());
    ASSERT_NE(from, source.end());
    // Checked before the iterators are advanced by that length, which would otherwise pass the
    // end.
    ASSERT_GE(static_cast<std::size_t>(source.end() - from), changed.size());
    EXPECT_EQ(std::vector<std::string>(from, from + static_cast<long>(changed.size())), changed);
    const std::vector<std::string> after(from + static_cast<long>(changed.size()), source.end());
    const std::vector<std::string> ending = {
        "",
        "void observe(long A[], size_t n, TrisObserver& observer) {",
        "  const RunScope run(A, n, observer);",
        std::string("  ") + (m.insertion ? "triInsertion" : "triFusion") + "(A, n);",
        "}",
        "",
        "}  // namespace mistakes::" + space,
        std::string("// NOLINT") + "END"};
    EXPECT_EQ(after, ending);
    // Compares addresses: the lookup must give the table's own entry, not an equal one.
    EXPECT_EQ(mistakes::find(e.name), &m);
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
