// The steps of the library's sorts, as they happen: the same code as
// triFusion and triInsertion, reporting to an observer instead of writing
// the trace to stdout.
//
// An observer receives every step through one function, as a record. Later
// versions of the library add kinds of step, and members at the end of
// TrisStep, but never change what is here: the library makes every record,
// so an observer built against this header reads the members it knows, and
// ignores the kinds it does not.
#pragma once

#include <cstddef>
#include <string_view>

#include "api.hpp"

// The run of a merge an element comes from: the left one, [first, middle),
// copied to the scratch table ag, or the right one, [middle, size), in ad.
enum class TrisRun : unsigned char { Left, Right };

// What a step is, and which members of its TrisStep it sets. Every step sets
// A and n: the table being sorted and its length, lent for the call only.
enum class TrisStepKind : unsigned {
  // sousTriFusion starts on [first, size); the range holds its values unsorted.
  RangeStarted,
  // That call is done and [first, size) sorted; its "Sous Tri fusion" follows.
  RangeSorted,
  // fusion of the runs [first, middle) and [middle, size) starts.
  MergeStarted,
  // That merge wrote A[i], the element at index from of its run (ag[from] or
  // ad[from]): one step for each index of its range, from first up, as the
  // merge's rules take them. A merge whose scratch tables cannot be had is
  // done in place, and reports MergedInPlace instead.
  ElementMerged,
  // That merge is done; [first, size) holds the merged run, of first, middle
  // and size.
  MergeDone,
  // The merge sort writes the trace line `line` (without its line feed) now.
  TraceLine,
  // The insertion sort took cle from A[i] and stored it at A[to], after moving
  // the i - to elements of A[to, i) up one place: the sum of key i's steps.
  KeyInserted,
  // The merge of [first, middle) and [middle, size) that started could not
  // have its scratch tables, and merged the runs in place, without ag and ad:
  // A[first, size) holds the merged run. Comes before the merge's two trace
  // lines, which it writes all the same.
  MergedInPlace,
  // The insertion sort took the key cle = A[i], to insert it into A[0, i).
  KeyTaken,
  // It compared A[j] with cle: A[j] moves up if cle is less. When j passes
  // below 0 no comparison is made, and none is reported.
  KeyCompared,
  // It moved A[j] up one place, to A[j + 1].
  KeyMoved,
  // It stored cle at A[to], which ends key i's steps but for KeyInserted.
  KeyStored,
};

// One step. Members a kind does not name are zero (line: empty).
struct TrisStep {
  TrisStepKind kind;
  const long* A;
  std::size_t n;
  std::size_t first;
  std::size_t middle;
  std::size_t size;
  std::size_t i;
  std::size_t from;
  std::size_t to;
  long cle;
  TrisRun run;
  std::string_view line;
  std::size_t j;
};

// Receives the steps of one sort, in order.
class TRIS_API TrisObserver {
 public:
  TrisObserver() = default;
  TrisObserver(const TrisObserver&) = default;
  TrisObserver& operator=(const TrisObserver&) = default;
  virtual ~TrisObserver();

  virtual void step(const TrisStep& step) noexcept = 0;
};

// triFusion(A, size), reporting each step to observer; writes nothing.
TRIS_API void triFusionObserved(long A[], std::size_t size, TrisObserver& observer) noexcept;

// triInsertion(A, n), reporting each inserted key to observer.
TRIS_API void triInsertionObserved(long A[], std::size_t n, TrisObserver& observer) noexcept;
