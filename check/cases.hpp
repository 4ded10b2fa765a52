// The cases a learner's functions are run on, and the library's own answer
// to each, worked out in this process with the library's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tris.hpp"

namespace check {

// In the order their cases are run and shown: a function's own cases come
// before those of the functions that call it, so that a fault is placed in
// its function first.
// Affichertab, the display, is not among kFunctions: its cases run only when
// the learner wrote one of their own (displayCases), and earn no points.
enum class Function { CopySousTable, Fusion, SousTriFusion, TriFusion, TriInsertion, Affichertab };
constexpr Function kFunctions[] = {Function::CopySousTable, Function::Fusion,
                                   Function::SousTriFusion, Function::TriFusion,
                                   Function::TriInsertion};

std::string_view nameOf(Function f) noexcept;
// The library's signature, as a learner would write it.
std::string_view signatureOf(Function f) noexcept;

struct Case {
  Function function;
  std::string name;         // as the verdicts show it
  std::vector<long> table;  // A as the function is given it
  // The arguments: [first, size) for sousTriFusion; the runs [first,
  // middle) and [middle, size) for fusion; id = first and size for
  // copySousTable; size for triFusion and triInsertion.
  std::size_t first = 0;
  std::size_t middle = 0;
  std::size_t size = 0;
  // Run with long standing for a type that keeps each value's identity and
  // counts the work: the order of equal values is checked, and, for
  // triInsertion, its comparisons and writes.
  bool order = false;
};

// Every case, in the order of kFunctions.
std::vector<Case> allCases();

// The cases of a display of the learner's own, which must write what the
// library's affichertab writes: each value in signed decimal, a space and a
// line feed.
std::vector<Case> displayCases();

// The name of c in French, or as it is.
std::string nameOf(const Case& c, bool french);

// The call a trace line is written in: kind 0 triFusion(A, size), 1
// sousTriFusion(A, first, size), 2 fusion(A, first, middle, size).
struct Call {
  std::uint8_t kind = 0;
  std::size_t first = 0;
  std::size_t middle = 0;
  std::size_t size = 0;
};
std::string describe(const Call& call);

struct ExpectedLine {
  std::string_view text;
  Call call;
};

// Where a merge took A[i] from: the left run (ag) or the right one (ad),
// at index from of it, and how much of each run had been taken before.
struct MergeStep {
  bool left = false;
  std::size_t from = 0;
  std::size_t leftTaken = 0;
  std::size_t rightTaken = 0;
};

struct Answer {
  std::vector<long> table;          // A after the call
  std::vector<long> copy;           // copySousTable's underT
  std::vector<ExpectedLine> trace;  // the lines the call writes
  std::vector<std::string> lines;   // those of a display, which trace's texts are
  std::vector<MergeStep> merge;     // fusion's steps, from first up
  std::size_t traceBytes = 0;
  // For a case of order: where each value of A came from, an index of A
  // as given; and triInsertion's comparisons and writes into A.
  std::vector<std::size_t> order;
  unsigned long comparisons = 0;
  unsigned long writes = 0;
  // For sousTriFusion and triFusion: the trace had each
  // range been split at its middle rounded up, as a learner may split it,
  // and the first range so split otherwise: [first, size) at learnerMiddle
  // rather than middle. Empty if no range is split otherwise.
  std::vector<ExpectedLine> otherSplitTrace;
  Call otherSplit;
  std::size_t learnerMiddle = 0;
};

Answer libraryAnswer(const Case& c);

}  // namespace check
