/*
 * Builds the inputs the learner's functions are run on and works out, by running the library on
 * the same input, what each must leave behind. A case is a table plus index arguments;
 * libraryAnswer copies out the range, sorts it under an observer that replays the steps, and
 * shifts the recorded indexes back to the table's. The order cases are copies of earlier ones,
 * found by the start of their names, and the French names are made by replacing phrases, so a
 * changed name must be followed in those places too.
 */
#include "cases.hpp"

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>

#include "observer.hpp"

namespace check {
namespace {

// The neighbours of a range inside its table: a value no case holds, so
// that a write there, or a value read from there, is seen.
constexpr long kSentinel = 7777;

// The generator's sequence is fixed by the standard but the distribution's is not, so the tables
// repeat from run to run with one standard library and may differ with another.
std::vector<long> randomValues(std::size_t n) {
  // Seeded by n, so that every run checks the same tables; values from -n
  // to n, so that some are equal.
  std::mt19937_64 random(2718 + n);
  std::uniform_int_distribution<long> value(-static_cast<long>(n), static_cast<long>(n));
  std::vector<long> values(n);
  for (long& v : values)
    v = value(random);
  return values;
}

// Gives 1, 2, ..., n. A negative n would become a huge size in the cast.
std::vector<long> upTo(long n) {
  std::vector<long> values(static_cast<std::size_t>(n));
  std::iota(values.begin(), values.end(), 1);
  return values;
}

struct Named {
  std::string name;
  std::vector<long> values;
};

// The tables every sort is run on; random ones of up to most values.
std::vector<Named> tables(std::size_t most) {
  std::vector<long> reversed = upTo(10);
  std::reverse(reversed.begin(), reversed.end());
  std::vector<Named> t = {
      {"the demonstration's table 3 2 5 1 4", {3, 2, 5, 1, 4}},
      {"no value", {}},
      {"one value, 42", {42}},
      {"two values, 2 1", {2, 1}},
      {"three values, 3 1 2", {3, 1, 2}},
      {"equal values, 7 7 7 7 7 7", {7, 7, 7, 7, 7, 7}},
      {"equal values among others, 4 2 4 2 4 1", {4, 2, 4, 2, 4, 1}},
      {"sorted, 1 to 10", upTo(10)},
      {"reversed, 10 to 1", reversed},
      {"organ pipe, 1 2 3 4 5 5 4 3 2 1", {1, 2, 3, 4, 5, 5, 4, 3, 2, 1}},
      {"LONG_MIN and LONG_MAX", {LONG_MAX, LONG_MIN, 0, -1, LONG_MAX, LONG_MIN, 1}},
  };
  // With most at 1000 this adds tables of 100 and 1000 values; at 100000 it adds four. Below 100
  // it adds none.
  for (std::size_t n = 100; n <= most; n *= 10)
    t.push_back({std::to_string(n) + " random values", randomValues(n)});
  return t;
}

// Two sentinels on each side, so the range starts at index 2: 3 1 2 becomes 7777 7777 3 1 2 7777
// 7777, with the values in [2, 5). Callers write that 2 themselves and must change with it.
std::vector<long> withNeighbours(const std::vector<long>& values) {
  std::vector<long> table{kSentinel, kSentinel};
  table.insert(table.end(), values.begin(), values.end());
  table.insert(table.end(), {kSentinel, kSentinel});
  return table;
}

// Both runs must be sorted, and left must hold half of all the values, rounded down: libraryAnswer
// gets fusion's answer from the top merge of a whole sort, which splits there. Two and three
// values fit; three and two would be answered for another split.
Case merge(std::string name, const std::vector<long>& left, const std::vector<long>& right,
           bool neighbours) {
  std::vector<long> values = left;
  values.insert(values.end(), right.begin(), right.end());
  Case c{Function::Fusion, std::move(name), neighbours ? withNeighbours(values) : values};
  c.first = neighbours ? 2 : 0;
  // The bounds are indexes, not counts: 10 20 | 30 40 50 with neighbours gives first 2, middle 4
  // and size 7.
  c.middle = c.first + left.size();
  c.size = c.middle + right.size();
  return c;
}

// Records what the library's observed merge sort does: its trace lines,
// each with the call it belongs to, and the steps of the merge of
// [0, n) when that is the merge asked for.
class Recorder final : public TrisObserver {
 public:
  // The observed sort sees a range that starts at 0; offset is where that range starts in the
  // case's table, and is added to the indexes kept for the answer.
  Recorder(std::size_t offset, std::size_t n, bool topMergeOnly)
      : order(n), offset_(offset), n_(n), topMergeOnly_(topMergeOnly) {
    std::iota(order.begin(), order.end(), offset);
  }

  void step(const TrisStep& s) noexcept override {
    switch (s.kind) {
      case TrisStepKind::RangeSorted:
        // Kept until the trace line that follows, which record ties to it. With an offset of 2,
        // the range [1, 3) is kept as [3, 5).
        last_ = Call{1, s.first + offset_, 0, s.size + offset_};
        break;
      case TrisStepKind::MergeStarted:
        merging_ = Call{2, s.first + offset_, s.middle + offset_, s.size + offset_};
        // The merge of the whole range is the last one and the one a fusion case is about; merges
        // of smaller ranges leave top_ false.
        top_ = s.first == 0 && s.size == n_;
        leftTaken_ = 0;
        rightTaken_ = 0;
        // fusion alone merges the runs as given, in the order they are.
        if (topMergeOnly_ && top_) std::iota(order.begin(), order.end(), offset_);
        // The origins of both runs are copied because the merge overwrites order from its start
        // while they are still being read. The reset above must come first, or a fusion case would
        // start from the origins left by the sorts of its halves.
        ag_.assign(order.begin() + static_cast<long>(s.first),
                   order.begin() + static_cast<long>(s.middle));
        ad_.assign(order.begin() + static_cast<long>(s.middle),
                   order.begin() + static_cast<long>(s.size));
        break;
      case TrisStepKind::ElementMerged:
        // The counts are stored before this element is added to them. For 2 3 | 1 4 5 the first
        // step is right, from 0, with 0 and 0 taken; the second is left, from 0, with 0 and 1
        // taken.
        if (top_) {
          merge.push_back({s.run == TrisRun::Left, s.from, leftTaken_, rightTaken_});
        }
        (s.run == TrisRun::Left ? leftTaken_ : rightTaken_) += 1;
        // s.i is an index of the range and s.from one of the run. In that same merge, without an
        // offset, order[0] becomes 2, the place the value 1 had.
        order[s.i] = (s.run == TrisRun::Left ? ag_ : ad_)[s.from];
        break;
      case TrisStepKind::TraceLine:
        record(s.line);
        break;
      default:
        break;
    }
  }

  std::vector<ExpectedLine> trace;
  std::vector<MergeStep> merge;
  std::vector<std::size_t> order;  // where each value came from, replayed

 private:
  // Ties a line to its call by its exact text. A text that is neither of the two named here is
  // taken as part of the merge last started.
  void record(std::string_view line) {
    // The texts are the library's constants, which outlive the recorder.
    Call call;
    if (line == "Sous Tri fusion") {
      call = last_;
    } else if (line == "Tri fusion") {
      call = Call{0, 0, 0, n_};
    } else {
      call = merging_;
    }
    // Both tests are needed: top_ stays true after the top merge, when the lines that close the
    // sort come, and those belong to calls of another kind.
    if (topMergeOnly_ && !(top_ && call.kind == 2)) return;
    trace.push_back({line, call});
  }

  std::size_t offset_;
  std::size_t n_;
  bool topMergeOnly_;
  bool top_ = false;
  std::size_t leftTaken_ = 0;
  std::size_t rightTaken_ = 0;
  Call last_;
  Call merging_;
  std::vector<std::size_t> ag_;
  std::vector<std::size_t> ad_;
};

// The insertion sort's work, and where each value came from.
class Inserted final : public TrisObserver {
 public:
  // Each value starts as its own origin; the steps then move these indexes as the sort moves the
  // values.
  explicit Inserted(std::size_t n) : order(n) { std::iota(order.begin(), order.end(), 0); }
  void step(const TrisStep& s) noexcept override {
    switch (s.kind) {
      case TrisStepKind::KeyCompared:
        ++comparisons;
        break;
      // Moving a value up and storing the key are both writes into A. KeyInserted is not counted,
      // as it serves to replay the order.
      case TrisStepKind::KeyMoved:
      case TrisStepKind::KeyStored:
        ++writes;
        break;
      case TrisStepKind::KeyInserted:
        // Takes the origin at i down to s.to and shifts those between up by one: with i at 3 and
        // s.to at 1, 0 1 2 3 becomes 0 3 1 2. A key that stays in place changes nothing.
        std::rotate(order.begin() + static_cast<long>(s.to), order.begin() + static_cast<long>(s.i),
                    order.begin() + static_cast<long>(s.i) + 1);
        break;
      default:
        break;
    }
  }
  std::vector<std::size_t> order;
  unsigned long comparisons = 0;
  unsigned long writes = 0;
};

}  // namespace

// The switch has no default, so a compiler that warns of unhandled enumerators can point out a new
// one; the empty result is for a value outside them.
std::string_view nameOf(Function f) noexcept {
  switch (f) {
    case Function::CopySousTable:
      return "copySousTable";
    case Function::Fusion:
      return "fusion";
    case Function::SousTriFusion:
      return "sousTriFusion";
    case Function::TriFusion:
      return "triFusion";
    case Function::TriInsertion:
      return "triInsertion";
    case Function::Affichertab:
      return "affichertab";
  }
  return "";
}

std::string_view signatureOf(Function f) noexcept {
  switch (f) {
    case Function::CopySousTable:
      return "void copySousTable(const long mainT[], long underT[], std::size_t id, std::size_t "
             "size)";
    case Function::Fusion:
      return "void fusion(long A[], std::size_t first, std::size_t middle, std::size_t size)";
    case Function::SousTriFusion:
      return "void sousTriFusion(long A[], std::size_t first, std::size_t size)";
    case Function::TriFusion:
      return "void triFusion(long A[], std::size_t size)";
    case Function::TriInsertion:
      return "void triInsertion(long A[], std::size_t n)";
    case Function::Affichertab:
      return "void affichertab(const long T[], int n)";
  }
  return "";
}

// Cases are appended function by function, in the order of kFunctions, and the order cases are
// then inserted at the end of their function's block.
std::vector<Case> allCases() {
  std::vector<Case> cases;
  const std::vector<long> demo{3, 2, 5, 1, 4};
  const std::vector<long> random = randomValues(1000);
  // Here size is a count, not an end: id 1 and size 3 on 3 2 5 1 4 must copy 2 5 1.
  const auto copy = [&](std::string name, std::vector<long> table, std::size_t id,
                        std::size_t size) {
    Case c{Function::CopySousTable, std::move(name), std::move(table)};
    c.first = id;
    c.size = size;
    cases.push_back(std::move(c));
  };
  copy("3 values from A[1] of 3 2 5 1 4", demo, 1, 3);
  copy("the whole table 3 2 5 1 4", demo, 0, 5);
  copy("the last value of 3 2 5 1 4", demo, 4, 1);
  copy("no value", demo, 2, 0);
  copy("LONG_MIN and LONG_MAX", {LONG_MIN, 0, LONG_MAX}, 0, 3);
  copy("500 values from A[100] of 1000", random, 100, 500);

  std::vector<long> left(random.begin(), random.begin() + 500);
  std::vector<long> right(random.begin() + 500, random.end());
  // fusion is given sorted runs. libraryAnswer relies on it as well: sorting halves already sorted
  // leaves them unchanged, so the top merge meets the very runs of the case.
  std::sort(left.begin(), left.end());
  std::sort(right.begin(), right.end());
  cases.push_back(merge("the demonstration's last merge, 2 3 | 1 4 5", {2, 3}, {1, 4, 5}, false));
  cases.push_back(
      merge("the left run used up first, 10 20 | 30 40 50", {10, 20}, {30, 40, 50}, true));
  cases.push_back(
      merge("the right run used up first, 30 40 | 10 20 25", {30, 40}, {10, 20, 25}, true));
  cases.push_back(merge("heads taken in turn, 1 4 7 | 2 3 8 9", {1, 4, 7}, {2, 3, 8, 9}, true));
  cases.push_back(merge("equal heads, 5 5 | 5 5 5", {5, 5}, {5, 5, 5}, true));
  cases.push_back(merge("one and one, 2 | 1", {2}, {1}, true));
  cases.push_back(merge("LONG_MIN and LONG_MAX, LONG_MAX | LONG_MIN LONG_MAX", {LONG_MAX},
                        {LONG_MIN, LONG_MAX}, true));
  cases.push_back(merge("two runs of 500 random values", left, right, true));

  for (const Named& t : tables(1000)) {
    // Each test is for a name that starts so. The space in "100 " keeps the table of 1000 values
    // in, and "equal values among" does not take out the table of six 7s.
    if (t.name.rfind("equal values among", 0) == 0 || t.name.rfind("sorted", 0) == 0 ||
        t.name.rfind("organ", 0) == 0 || t.name.rfind("LONG", 0) == 0 ||
        t.name.rfind("100 ", 0) == 0)
      continue;
    // For three values the name ends in ", in A[2, 5)". With no value the range is [2, 2), and a
    // write beside it would still show.
    Case c{Function::SousTriFusion,
           t.name + ", in A[2, " + std::to_string(t.values.size() + 2) + ")",
           withNeighbours(t.values)};
    c.first = 2;
    c.size = 2 + t.values.size();
    cases.push_back(std::move(c));
  }
  for (const Function f : {Function::TriFusion, Function::TriInsertion}) {
    // An insertion sort takes about n * n / 4 moves on random values: 25 million for 10000, but
    // 2.5 billion for 100000, so its tables stop earlier than the merge sort's.
    for (Named& t : tables(f == Function::TriFusion ? 100000 : 10000)) {
      Case c{f, std::move(t.name), std::move(t.values)};
      // Read from c.table, as t.values has just been moved from.
      c.size = c.table.size();
      cases.push_back(std::move(c));
    }
  }

  // The order of equal values, on a few of the cases above, after the
  // cases of their function.
  const auto ordered = [&cases](Function f, std::string_view name, std::string_view suffix) {
    // Takes the first case of f whose name starts with name, leaving out the order cases already
    // added. There must be one, since the result is dereferenced without a test.
    const auto c = std::find_if(cases.begin(), cases.end(), [&](const Case& k) {
      return k.function == f && !k.order && k.name.rfind(name, 0) == 0;
    });
    // A copy is made before the insertion, which may move the vector's elements and leave c
    // dangling.
    Case o = *c;
    o.name += suffix;
    o.order = true;
    const auto last =
        std::find_if(cases.rbegin(), cases.rend(), [f](const Case& k) { return k.function == f; });
    // The base of a reverse iterator is the place just after its element, so the new case follows
    // the last one of f.
    cases.insert(last.base(), std::move(o));
  };
  // Both suffixes are also phrases of the French table in nameOf; one changed only here would stay
  // in English.
  constexpr std::string_view kOrder = ", the order of equal values";
  ordered(Function::Fusion, "equal heads", kOrder);
  ordered(Function::Fusion, "two runs of 500", kOrder);
  ordered(Function::SousTriFusion, "equal values", kOrder);
  ordered(Function::SousTriFusion, "1000 random", kOrder);
  ordered(Function::TriFusion, "equal values among", kOrder);
  // The space after 1000 keeps the table of 10000 values from matching.
  ordered(Function::TriFusion, "1000 random", kOrder);
  constexpr std::string_view kWork = ", the order of equal values, the comparisons and the writes";
  ordered(Function::TriInsertion, "equal values among", kWork);
  ordered(Function::TriInsertion, "reversed", kWork);
  ordered(Function::TriInsertion, "1000 random", kWork);
  return cases;
}

std::vector<Case> displayCases() {
  std::vector<Case> cases;
  const std::pair<const char*, std::vector<long>> tables[] = {
      {"the demonstration's table 3 2 5 1 4", {3, 2, 5, 1, 4}},
      {"LONG_MIN and LONG_MAX", {LONG_MIN, -1, 0, LONG_MAX}},
      {"no value", {}},
  };
  for (const auto& [name, values] : tables) {
    Case c{Function::Affichertab, name, values};
    c.size = values.size();
    cases.push_back(std::move(c));
  }
  return cases;
}

std::string nameOf(const Case& c, bool french) {
  if (!french) return c.name;
  // The phrases the names are made of, longest first where one holds another.
  static constexpr std::pair<std::string_view, std::string_view> kFrench[] = {
      {", the order of equal values, the comparisons and the writes",
       ", l'ordre des valeurs égales, les comparaisons et les écritures"},
      {", the order of equal values", ", l'ordre des valeurs égales"},
      {"the demonstration's last merge", "la dernière fusion de la démonstration"},
      {"the demonstration's table", "la table de la démonstration"},
      {"equal values among others", "valeurs égales parmi d'autres"},
      {"equal values", "valeurs égales"},
      {"the left run used up first", "la suite de gauche épuisée d'abord"},
      {"the right run used up first", "la suite de droite épuisée d'abord"},
      {"heads taken in turn", "têtes prises tour à tour"},
      {"equal heads", "têtes égales"},
      {"one and one", "une et une"},
      {"two runs of 500 random values", "deux suites de 500 valeurs au hasard"},
      {" random values", " valeurs au hasard"},
      {"no value", "aucune valeur"},
      {"one value", "une valeur"},
      {"two values", "deux valeurs"},
      {"three values", "trois valeurs"},
      {"sorted, 1 to 10", "triée, de 1 à 10"},
      {"reversed, 10 to 1", "inversée, de 10 à 1"},
      {"organ pipe", "en tuyau d'orgue"},
      {"LONG_MIN and LONG_MAX", "LONG_MIN et LONG_MAX"},
      {"the whole table", "toute la table"},
      {"the last value of", "la dernière valeur de"},
      {" values from A[", " valeurs depuis A["},
      {"] of ", "] de "},
      {", in A[", ", dans A["},
  };
  // Each phrase is replaced wherever it occurs, and what no phrase covers stays as it is: "no
  // value, in A[2, 2)" becomes "aucune valeur, dans A[2, 2)".
  std::string name = c.name;
  for (const auto& [en, fr] : kFrench) {
    // The search goes on after the French text just put in, so a replacement is not searched again
    // for the same phrase.
    for (std::size_t at = 0; (at = name.find(en, at)) != std::string::npos; at += fr.size())
      name.replace(at, en.size(), fr);
  }
  return name;
}

// A kind other than 0 and 1 is written as a fusion: kind 2 with 2, 4 and 7 gives "fusion(A, 2, 4,
// 7)".
std::string describe(const Call& call) {
  const auto n = [](std::size_t v) { return std::to_string(v); };
  switch (call.kind) {
    case 0:
      return "triFusion(A, " + n(call.size) + ")";
    case 1:
      return "sousTriFusion(A, " + n(call.first) + ", " + n(call.size) + ")";
    default:
      return "fusion(A, " + n(call.first) + ", " + n(call.middle) + ", " + n(call.size) + ")";
  }
}

namespace {

// The library's merge sort of [first, size) with each range split at its
// middle rounded up, its trace written with the library's lines.
struct OtherSplit {
  // The lines one merge writes, in order, repeated for each merge of the rebuilt trace.
  std::vector<std::string_view> fusionLines;
  std::string_view sortedLine;
  Answer* a;

  // Writes the trace in the order of the calls' ends: the left part, the right part, the merge's
  // lines, then the range's own line, which a range of one value or none has too.
  void sort(std::size_t first, std::size_t size) {
    if (size - first > 1) {
      const std::size_t up = first + (size - first + 1) / 2;
      const std::size_t down = first + (size - first) / 2;
      // Kind 0 means that none is noted yet. The test comes before the recursion, so the outermost
      // range of odd length is found first: for [0, 5) down is 2 and up is 3, while for six values
      // it is [0, 3), with 1 and 2.
      if (up != down && a->otherSplit.kind == 0) {
        a->otherSplit = Call{1, first, down, size};
        a->learnerMiddle = up;
      }
      sort(first, up);
      sort(up, size);
      for (const std::string_view line : fusionLines)
        a->otherSplitTrace.push_back({line, Call{2, first, up, size}});
    }
    a->otherSplitTrace.push_back({sortedLine, Call{1, first, 0, size}});
  }
};

// Learns the library's lines from the trace already in a, so a.trace must be filled before the
// call. The lines of the first merge, told from the others by its range, serve as the model for
// all.
void withOtherSplit(const Case& c, Answer& a) {
  OtherSplit other{{}, {}, &a};
  const ExpectedLine* merge = nullptr;
  for (const ExpectedLine& line : a.trace) {
    if (line.call.kind == 1 && other.sortedLine.empty()) other.sortedLine = line.text;
    if (line.call.kind != 2) continue;
    if (merge == nullptr) merge = &line;
    if (line.call.first != merge->call.first || line.call.size != merge->call.size) continue;
    other.fusionLines.push_back(line.text);
  }
  if (other.sortedLine.empty()) return;
  other.sort(c.first, c.size);
  // Lengths that halve evenly down to 1, such as 2 or 4, and ranges of one value or none give the
  // same trace both ways; an empty one says there is no other to accept.
  if (a.otherSplit.kind == 0) {
    a.otherSplitTrace.clear();
    return;
  }
  // sort writes no line for triFusion itself, so the closing line is taken from the end of the
  // library's trace.
  if (c.function == Function::TriFusion) a.otherSplitTrace.push_back(a.trace.back());
}

}  // namespace

// The table starts as the case's own, so whatever the library does not write, the neighbours
// included, is expected back unchanged.
Answer libraryAnswer(const Case& c) {
  Answer a;
  a.table = c.table;
  switch (c.function) {
    case Function::Affichertab:
      // The library's display's lines, without their line feeds.
      for (const long v : c.table)
        a.lines.push_back(std::to_string(v) + " ");
      // Filled once lines is complete: the trace's texts are views into those strings, which a
      // growing vector would move. For the same reason a copied Answer would still view the lines
      // of the first.
      for (const std::string& line : a.lines)
        a.trace.push_back({line, Call{}});
      break;
    case Function::CopySousTable:
      a.copy.resize(c.size);
      copySousTable(c.table.data(), a.copy.data(), c.first, c.size);
      break;
    case Function::TriInsertion: {
      if (!c.order) {
        // The work is not compared: the plain sort, without the cost of an
        // observer's call a step.
        triInsertion(a.table.data(), a.table.size());
        break;
      }
      Inserted inserted(a.table.size());
      triInsertionObserved(a.table.data(), a.table.size(), inserted);
      a.order = std::move(inserted.order);
      a.comparisons = inserted.comparisons;
      a.writes = inserted.writes;
      break;
    }
    case Function::TriFusion:
    case Function::SousTriFusion:
    case Function::Fusion: {
      // The library's sort of the range alone, its indexes shifted back to
      // the table's: it splits [first, size) as it splits [0, size - first).
      // Of a range whose halves are sorted, with the split of fusion's
      // runs, its top merge is that very fusion.
      const std::size_t n = c.size - c.first;
      // For a fusion of first 2, middle 4 and size 7, five values are sorted, and the top merge of
      // 0, 2 and 5 is recorded as 2, 4 and 7.
      std::vector<long> range(c.table.begin() + static_cast<long>(c.first),
                              c.table.begin() + static_cast<long>(c.size));
      Recorder recorder(c.first, n, c.function == Function::Fusion);
      triFusionObserved(range.data(), n, recorder);
      std::copy(range.begin(), range.end(), a.table.begin() + static_cast<long>(c.first));
      a.trace = std::move(recorder.trace);
      if (c.function == Function::SousTriFusion) a.trace.pop_back();  // its "Tri fusion"
      // fusion is told its middle, so only the two sorts can split a range otherwise.
      if (c.function != Function::Fusion) withOtherSplit(c, a);
      a.merge = std::move(recorder.merge);
      a.order.resize(c.table.size());
      // Values outside the range keep their own index: sorting 2 1 between its neighbours gives 0
      // 1 3 2 4 5.
      std::iota(a.order.begin(), a.order.end(), 0);
      std::copy(recorder.order.begin(), recorder.order.end(),
                a.order.begin() + static_cast<long>(c.first));
      break;
    }
  }
  // One byte more a line for its line feed: the display of 3 2 5 1 4 takes 15 bytes.
  for (const ExpectedLine& line : a.trace)
    a.traceBytes += line.text.size() + 1;
  return a;
}

}  // namespace check
