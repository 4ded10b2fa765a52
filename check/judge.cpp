/*
 * Turns one run of a learner's function into a verdict by weighing how the process ended, the
 * report it wrote and the output it printed against the expected answer. judge parses the report
 * with read, and howItEnded then stops at once on a crash, a timeout or an incomplete report, so
 * the later checks can index the reported tables. After that come stray writes, the trace, the
 * values, the memory handling and, for cases that ask for it, the order of equal values; the first
 * failure returns. TraceCheck works earlier and apart: take is fed the output piece by piece, and
 * finish must close it before judge reads its result.
 */
#include "judge.hpp"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>

namespace check {
namespace {

// Bounds what current_ can hold: characters of a printed line past this length are discarded, so
// endless output without a line feed cannot fill memory.
constexpr std::size_t kLongestLine = 4096;

// Two overloads because messages mix signed values with sizes. A plain long matches neither
// exactly, and the call can be ambiguous, hence the casts at the call sites.
std::string number(long long v) {
  return std::to_string(v);
}
std::string number(std::size_t v) {
  return std::to_string(v);
}

// The report of the checking main, read back.
struct Report {
  // Unset means the report had no such line, which differs from a line listing no values;
  // howItEnded rejects the first and accepts the second only for an empty case table.
  std::optional<std::vector<long>> table;
  std::optional<std::vector<long>> copy;
  bool wroteBeside = false;
  // True if the stray write was reported after the copy's line, which makes the index relative to
  // the copy and not to the table.
  bool besideCopy = false;
  long besideIndex = 0;
  long besideValue = 0;
  // The tables had, by way: its name, how many, how many left.
  struct Tables {
    std::string way;
    unsigned long made = 0;
    unsigned long left = 0;
  };
  std::vector<Tables> tables;
  std::string mismatchMade, mismatchFreed;  // empty if none
  std::optional<std::vector<long>> order;
  unsigned long comparisons = 0;
  unsigned long writes = 0;
  // Set by the closing E line; without it the report counts as cut short, whatever else was read.
  bool whole = false;
  // 0 means that the report names no signal.
  int signal = 0;
  std::string where;
  long index = 0;
};

// Stops at the first word that is not a number, so a damaged line gives a shorter vector, which
// the size checks in howItEnded and orderVerdict then catch.
std::vector<long> values(std::istringstream& in) {
  std::vector<long> v;
  long x = 0;
  while (in >> x)
    v.push_back(x);
  return v;
}

// Each line starts with a one-letter tag that selects the field to fill; unknown tags are skipped.
// A repeated T, U or O line replaces the earlier one, while for W the first readable line is kept.
// "W 7 42" gives besideIndex 7 and besideValue 42.
Report read(const std::string& text) {
  Report r;
  std::istringstream lines(text);
  std::string line;
  bool afterCopy = false;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "T") {
      r.table = values(in);
    } else if (tag == "U") {
      r.copy = values(in);
      afterCopy = true;
    } else if (tag == "W" && !r.wroteBeside) {
      // If either number is missing the flag stays false, and a later W line may still fill it.
      r.wroteBeside = static_cast<bool>(in >> r.besideIndex >> r.besideValue);
      r.besideCopy = afterCopy;
    } else if (tag == "M") {
      Report::Tables t;
      if (in >> t.way >> t.made >> t.left) r.tables.push_back(t);
    } else if (tag == "X") {
      in >> r.mismatchMade >> r.mismatchFreed;
    } else if (tag == "O") {
      r.order = values(in);
    } else if (tag == "C") {
      in >> r.comparisons >> r.writes;
    } else if (tag == "E") {
      r.whole = true;
    } else if (tag == "S") {
      in >> r.signal >> r.where >> r.index;
    }
  }
  return r;
}

std::string signalName(int s) {
  switch (s) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    case SIGKILL:
      return "SIGKILL";
    case SIGPIPE:
      return "SIGPIPE";
    default:
      return "signal " + std::to_string(s);
  }
}

// An empty hint leaves the message as it is, so callers can pass whatever hint they ended up with.
std::string withHint(std::string message, std::string_view hint) {
  if (hint.empty()) return message;
  return message + " \u2014 " + std::string(hint);
}

// The words of a line without the spaces around them and their case, to
// tell a line spelt otherwise from a line in another place.
std::string loose(std::string_view line) {
  std::string out;
  for (const char ch : line) {
    // Dropped wherever it stands, so that a line ending in CR LF compares equal to one ending in
    // LF. "  Malloc \r" becomes "malloc"; spaces between words are kept.
    if (ch == '\r') continue;
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  }
  const std::size_t begin = out.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  out.erase(0, begin);
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

// Returns a verdict if the run cannot be compared at all, nullopt if it can. The order matters: a
// timeout comes first, then the signal from the report, which knows the place of the access, then
// the bare process status, and last the completeness of the report.
std::optional<Verdict> howItEnded(const Case& c, const Run& run, const Report& r,
                                  const Limits& limits, const Text& text) {
  const std::string_view fn = nameOf(c.function);
  const Finished& f = run.finished;
  // SIGXCPU is the signal for an exceeded CPU limit, and SIGKILL is what the kernel sends at the
  // hard limit, so both are told as a timeout and not as a crash.
  if (f.end == Finished::End::TimedOut ||
      (f.end == Finished::End::Signalled && (f.code == SIGXCPU || f.code == SIGKILL))) {
    return Verdict{false, fill(text.timedOut, {number(std::size_t{limits.cpuSeconds})})};
  }
  if (r.signal != 0) {
    std::string m;
    // Added to messages about places below index 0, or beside the table, when the run used the
    // layout with the guard page in front.
    const std::string layout = run.before ? std::string(text.layoutBefore) : "";
    if (r.where == "after") {
      m = fill(text.touchedAfter,
               {number(static_cast<long long>(r.index)), number(c.table.size())});
    } else if (r.where == "before") {
      m = withHint(fill(text.touchedBefore, {number(static_cast<long long>(r.index))}) + layout,
                   text.belowZero);
    } else if (r.where == "copy-after") {
      m = fill(text.touchedCopyAfter, {number(static_cast<long long>(r.index)), number(c.size)});
    } else if (r.where == "copy-before") {
      m = fill(text.touchedCopyBefore, {number(static_cast<long long>(r.index))}) + layout;
    } else if (r.where == "zero") {
      m = std::string(text.usedZero);
    } else if (r.where == "stack") {
      // Only the two recursive sorts get the hint about small ranges; for other functions the
      // message stands alone.
      const bool sorts = c.function == Function::SousTriFusion || c.function == Function::TriFusion;
      m = withHint(std::string(text.endlessRecursion), sorts ? text.stopsOnSmallRanges : "");
    } else if (r.signal == SIGABRT) {
      m = std::string(text.crashedAbort);
    } else {
      m = fill(text.crashed, {signalName(r.signal)});
    }
    return Verdict{false, m};
  }
  // Reached when the process died of a signal that its report did not mention, so only the
  // signal's name can be given.
  if (f.end == Finished::End::Signalled) {
    return Verdict{false, fill(text.crashed, {signalName(f.code)})};
  }
  if (f.end == Finished::End::Exited && f.code != 0) {
    return Verdict{false, fill(text.exited, {number(static_cast<long long>(f.code))})};
  }
  // judge dereferences table and copy and indexes them by the case's sizes without checking again,
  // so this test must stay ahead of those loops.
  if (!r.whole || !r.table || r.table->size() != c.table.size() ||
      (c.function == Function::CopySousTable && (!r.copy || r.copy->size() != c.size))) {
    (void)fn;
    return Verdict{false, std::string(text.noReport)};
  }
  return std::nullopt;
}

std::optional<Verdict> traceVerdict(const Answer& answer, const TraceCheck& trace,
                                    const Text& text) {
  if (!trace.differs()) {
    // No difference was found, but with output dropped the match covers only the part within the
    // limit, so it is not a pass.
    if (trace.dropped() == 0) return std::nullopt;
    return Verdict{false, fill(text.traceCut, {number(trace.limit())})};
  }
  const std::size_t at = trace.line();
  // Must come before the lookup below: here the line number lies past the end of answer.trace and
  // there is no expected line to quote.
  if (trace.longer()) {
    return Verdict{false, fill(text.traceLonger, {number(at), shown(trace.got())})};
  }
  const ExpectedLine& want = answer.trace[at - 1];
  const std::string call = describe(want.call);
  if (trace.ended()) {
    return Verdict{false, fill(text.traceEnds, {number(at), call, want.text})};
  }
  std::string m = fill(text.traceDiffers, {number(at), call, want.text, shown(trace.got())});
  std::string_view hint;
  // The same words apart from case, outer spaces or carriage returns: the place is right and only
  // the spelling is wrong.
  if (loose(trace.got()) == loose(want.text)) {
    hint = text.textDiffers;
  } else if (want.text == "Sous Tri fusion" && loose(trace.got()) == "malloc") {
    hint = text.mergedBeforeSorted;
  }
  return Verdict{false, withHint(std::move(m), hint)};
}

// A value of the range as given that the learner's range lacks, if any.
std::optional<long> lost(const std::vector<long>& given, const std::vector<long>& got,
                         std::size_t first, std::size_t size) {
  // Counts up for the given values and down for the learner's, so what stays positive is missing.
  // Given 3 5 5 and got 3 5 9, the count is 1 for 5 and -1 for 9, and 5 is returned.
  std::map<long, long> count;
  for (std::size_t i = first; i < size; ++i)
    ++count[given[i]];
  for (std::size_t i = first; i < size; ++i)
    --count[got[i]];
  // The map is ordered, so the smallest missing value is named. With equal lengths, no positive
  // count means that the range holds the same values in another order.
  for (const auto& [value, left] : count) {
    if (left > 0) return value;
  }
  return std::nullopt;
}

// Explains a wrong value at i from the library's merge step for that position. The index i must
// lie in the range from c.first up to, not including, c.size, as judge's loop ensures for Fusion.
std::string mergeHint(const Case& c, const Answer& answer, std::size_t i, const Text& text) {
  const MergeStep& step = answer.merge[i - c.first];
  // For Fusion, c.size is the end index of the range and not its length: first 2, middle 4 and
  // size 7 give halves of 2 and 3 values.
  const std::size_t n1 = c.middle - c.first;
  const std::size_t n2 = c.size - c.middle;
  // One half is used up at this step, so the learner failed to copy the rest of the other. Both
  // cases must return before the heads are read, since a used-up half has no head: c.middle + n2
  // is already c.size, outside the range.
  if (!step.left && step.leftTaken == n1) return std::string(text.restOfAdLost);
  if (step.left && step.rightTaken == n2) return std::string(text.restOfAgLost);
  const long ag = c.table[c.first + step.leftTaken];
  const long ad = c.table[c.middle + step.rightTaken];
  return fill(text.wrongHead, {number(step.leftTaken), number(static_cast<long long>(ag)),
                               number(step.rightTaken), number(static_cast<long long>(ad))});
}

// The order of equal values, and the insertion sort's work, against the
// library's; the values themselves are right.
Verdict orderVerdict(const Case& c, const Answer& answer, const Report& r,
                     const std::set<Function>& failed, const Text& text) {
  if (!r.order || r.order->size() != answer.order.size())
    return {false, std::string(text.noReport)};
  const std::vector<long>& got = *r.order;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const auto want = static_cast<long>(answer.order[i]);
    // Entries are positions in the table before sorting, so equal values can be told apart: for
    // two 5s from positions 1 and 3, "3 1" and "1 3" show the same values in a different order.
    if (got[i] == want) continue;
    std::string m =
        fill(text.orderDiffers,
             {number(i), number(static_cast<long long>(answer.table[i])),
              number(static_cast<long long>(got[i])), number(static_cast<long long>(want))});
    std::string_view hint;
    if (c.function == Function::Fusion) {
      // The learner took the left half's value where the library takes the right one's, which
      // happens when equal heads are decided the other way.
      if (got[i] < static_cast<long>(c.middle) && want >= static_cast<long>(c.middle))
        hint = text.equalHeads;
    } else if (c.function == Function::TriInsertion) {
      hint = text.notStable;
    } else if (failed.count(Function::Fusion) != 0) {
      hint = text.fusionFailsToo;
    }
    return {false, withHint(std::move(m), hint)};
  }
  if (c.function == Function::TriInsertion) {
    // Only extra work fails: if the library needs 6 comparisons, 7 is rejected and 5 passes. The
    // same goes for writes below.
    if (r.comparisons > answer.comparisons) {
      return {false,
              fill(text.moreComparisons, {number(static_cast<std::size_t>(r.comparisons)),
                                          number(static_cast<std::size_t>(answer.comparisons))})};
    }
    if (r.writes > answer.writes) {
      return {false, fill(text.moreWrites, {number(static_cast<std::size_t>(r.writes)),
                                            number(static_cast<std::size_t>(answer.writes))})};
    }
  }
  return {};
}

}  // namespace

void TraceCheck::take(std::string_view chunk) {
  // Space left under the limit. With limit 10, 8 bytes taken and a chunk of 5, room is 2, and 3
  // bytes are counted as dropped.
  const std::size_t room = limit_ > taken_ ? limit_ - taken_ : 0;
  if (chunk.size() > room) {
    dropped_ += chunk.size() - room;
    chunk = chunk.substr(0, room);
  }
  taken_ += chunk.size();
  while (!chunk.empty()) {
    const std::size_t end = chunk.find('\n');
    const std::string_view part = chunk.substr(0, end);
    // After the first difference text is no longer stored, since got_ already holds the line to
    // quote; line feeds are still counted.
    if (!differs_) {
      current_.append(part.substr(0, kLongestLine - std::min(kLongestLine, current_.size())));
    }
    // The chunk ended inside a line; current_ keeps the beginning until a later chunk or finish
    // completes it.
    if (end == std::string_view::npos) break;
    endLine();
    chunk.remove_prefix(end + 1);
  }
}

void TraceCheck::endLine() {
  // Counted before comparing, so lines_ is the number of this line from 1 and its expected text is
  // at lines_ - 1. The size test must come first to keep that index in range.
  ++lines_;
  if (!differs_) {
    if (lines_ > expected_->size()) {
      differs_ = true;
      longer_ = true;
      line_ = lines_;
      got_ = current_;
    } else if ((*expected_)[lines_ - 1].text != current_) {
      differs_ = true;
      line_ = lines_;
      got_ = current_;
    }
  }
  current_.clear();
}

void TraceCheck::finish() {
  if (!current_.empty()) endLine();
  // Too few lines count as an early end only if nothing was dropped, because otherwise the missing
  // lines may lie past the limit. With 5 lines expected and 3 printed, line_ becomes 4.
  if (!differs_ && dropped_ == 0 && lines_ < expected_->size()) {
    differs_ = true;
    ended_ = true;
    line_ = lines_ + 1;
  }
}

Verdict judge(const Case& c, const Answer& answer, const Run& run, const TraceCheck& trace,
              const TraceCheck* otherSplit, const Limits& limits, const std::set<Function>& failed,
              const Text& text) {
  const Report r = read(run.report);
  if (auto ended = howItEnded(c, run, r, limits, text)) return *ended;
  const std::string layout = run.before ? std::string(text.layoutBefore) : "";

  // Comes before the value checks, so that a write beside the array is named as such and not
  // hidden by a wrong value it may go along with.
  if (r.wroteBeside) {
    const auto i = static_cast<long long>(r.besideIndex);
    const auto v = static_cast<long long>(r.besideValue);
    if (r.besideCopy) {
      return {false, fill(text.wroteOutsideCopy, {number(i), number(v), number(c.size)}) + layout};
    }
    return {false,
            fill(text.wroteOutsideTable, {number(i), number(v), number(c.table.size())}) + layout};
  }

  const std::vector<long>& got = *r.table;
  const bool ranged = c.function == Function::SousTriFusion || c.function == Function::Fusion;
  if (ranged || c.function == Function::CopySousTable) {
    // Compares with the table as given. CopySousTable may change nothing in it; the ranged
    // functions may change only first up to, not including, size. With first 2 and size 5,
    // positions 2 to 4 are skipped here and judged later.
    for (std::size_t i = 0; i < got.size(); ++i) {
      const bool inside = ranged && i >= c.first && i < c.size;
      if (inside || got[i] == c.table[i]) continue;
      if (!ranged) {
        return {false, fill(text.valueWrong, {number(i), number(static_cast<long long>(got[i])),
                                              number(static_cast<long long>(c.table[i]))})};
      }
      return {false,
              fill(text.wroteOutsideRange, {number(i), number(static_cast<long long>(got[i])),
                                            number(c.first), number(c.size)})};
    }
  }

  // The output fails against the expected trace but matches the one for another split in full, so
  // the split is the mistake. This must precede traceVerdict, which would report only a differing
  // line. The dropped test matters because a cut output proves no full match.
  if (trace.differs() && otherSplit != nullptr && !otherSplit->differs() &&
      otherSplit->dropped() == 0) {
    const Call& at = answer.otherSplit;
    return {false, fill(text.splitsOtherwise, {number(at.first), number(at.size),
                                               number(answer.learnerMiddle), number(at.middle)})};
  }
  if (c.function == Function::Affichertab && (trace.differs() || trace.dropped() != 0)) {
    // If only the limit cut the output, no line differs, and the number just past the expected
    // trace is given.
    const std::size_t at = trace.differs() ? trace.line() : answer.trace.size() + 1;
    const std::string_view want = at <= answer.trace.size() ? answer.trace[at - 1].text : "";
    const std::string_view said = trace.longer()  ? text.displayLonger
                                  : trace.ended() ? text.displayEnds
                                                  : text.displayDiffers;
    return {false, withHint(trace.longer() ? fill(said, {number(at), shown(trace.got())})
                                           : fill(said, {number(at), want, shown(trace.got())}),
                            text.displayFormat)};
  }
  if (auto t = traceVerdict(answer, trace, text)) return *t;

  if (c.function == Function::CopySousTable) {
    const std::vector<long>& copy = *r.copy;
    for (std::size_t i = 0; i < copy.size(); ++i) {
      if (copy[i] == answer.copy[i]) continue;
      // In the copy c.size is a length, so element i comes from position c.first + i of the table:
      // with first 3, copy[2] should hold the value at 5.
      return {false, fill(text.copyWrong,
                          {number(i), number(static_cast<long long>(copy[i])),
                           number(static_cast<long long>(answer.copy[i])), number(c.first + i)})};
    }
  } else {
    const std::size_t first = ranged ? c.first : 0;
    const std::size_t size = ranged ? c.size : c.table.size();
    for (std::size_t i = first; i < size; ++i) {
      if (got[i] == answer.table[i]) continue;
      std::string m = fill(text.valueWrong, {number(i), number(static_cast<long long>(got[i])),
                                             number(static_cast<long long>(answer.table[i]))});
      std::string hint;
      if (c.function == Function::Fusion) {
        hint = mergeHint(c, answer, i, text);
      } else if (c.function == Function::SousTriFusion || c.function == Function::TriFusion) {
        // Fusion is blamed before SousTriFusion: it is the innermost of the functions, and its
        // failure can explain that of both callers.
        if (failed.count(Function::Fusion) != 0) {
          hint = text.fusionFailsToo;
        } else if (c.function == Function::TriFusion &&
                   failed.count(Function::SousTriFusion) != 0) {
          hint = text.sousTriFusionFailsToo;
        }
      }
      // A lost value is looked for only if no closer explanation was found. If the range merely
      // has its values in the wrong order, lost finds nothing and the message goes without a hint.
      if (hint.empty()) {
        if (const auto v = lost(c.table, got, first, size)) {
          hint = fill(text.valuesLost, {number(static_cast<long long>(*v))});
        }
      }
      return {false, withHint(std::move(m), hint) + layout};
    }
  }

  // Memory handling is judged only once the trace and the values are right, so a learner hears of
  // a wrong result before a wrong release.
  if (!r.mismatchMade.empty()) {
    const std::string_view goesWith = r.mismatchMade == "new"     ? "delete"
                                      : r.mismatchMade == "new[]" ? "delete[]"
                                                                  : "free";
    return {false, fill(text.releasedOtherwise,
                        {r.mismatchMade, r.mismatchFreed, r.mismatchMade, goesWith})};
  }
  // An insertion sort works in place, so even a table that was released properly fails the case.
  if (c.function == Function::TriInsertion && !r.tables.empty()) {
    return {false, fill(text.insertionAllocates, {r.tables.front().way})};
  }
  for (const Report::Tables& t : r.tables) {
    if (t.left == 0) continue;
    return {false, fill(text.leaked, {number(static_cast<std::size_t>(t.left)),
                                      number(static_cast<std::size_t>(t.made)), t.way})};
  }
  // Must come last: orderVerdict quotes answer.table at the learner's positions, which holds only
  // when the values already match.
  if (c.order) return orderVerdict(c, answer, r, failed, text);
  return {};
}

}  // namespace check
