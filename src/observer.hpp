// The steps of the library's sorts, as they happen: the same code as
// triFusion and triInsertion, reporting to an observer instead of writing
// the trace to stdout.
#pragma once

#include <cstddef>
#include <string_view>

#include "api.hpp"

// The run of a merge an element comes from: the left one, [first, middle),
// copied to the scratch table ag, or the right one, [middle, size), in ad.
enum class TrisRun : unsigned char { Left, Right };

// Receives the steps of one sort. Every function does nothing by default; the
// table A is the caller's, lent for the duration of the call only.
class TRIS_API TrisObserver {
 public:
  TrisObserver() = default;
  TrisObserver(const TrisObserver&) = default;
  TrisObserver& operator=(const TrisObserver&) = default;
  virtual ~TrisObserver() = default;

  // sousTriFusion starts on [first, size); the range holds its values unsorted.
  virtual void rangeStarted(const long /*A*/[], std::size_t /*first*/,
                            std::size_t /*size*/) noexcept {}
  // That call is done and the range sorted; its "Sous Tri fusion" line follows.
  virtual void rangeSorted(const long /*A*/[], std::size_t /*first*/,
                           std::size_t /*size*/) noexcept {}
  // fusion of the runs [first, middle) and [middle, size) starts.
  virtual void mergeStarted(const long /*A*/[], std::size_t /*first*/, std::size_t /*middle*/,
                            std::size_t /*size*/) noexcept {}
  // That merge wrote A[i], the element at index from of its run (ag[from] or
  // ad[from]): one call for each index of its range, from first up, as the
  // merge's rules take them. A merge whose scratch tables cannot be had is
  // done in place, and reports no element.
  virtual void elementMerged(const long /*A*/[], std::size_t /*i*/, TrisRun /*run*/,
                             std::size_t /*from*/) noexcept {}
  // That merge is done; [first, size) holds the merged run.
  virtual void mergeDone(const long /*A*/[], std::size_t /*first*/, std::size_t /*middle*/,
                         std::size_t /*size*/) noexcept {}
  // The merge sort writes this trace line (given without its line feed) now.
  virtual void traceLine(std::string_view /*line*/) noexcept {}
  // The insertion sort took cle from A[i] and stored it at A[to], after moving
  // the i - to elements of A[to, i) up one place; A holds n elements.
  virtual void keyInserted(const long /*A*/[], std::size_t /*n*/, std::size_t /*i*/, long /*cle*/,
                           std::size_t /*to*/) noexcept {}
};

// triFusion(A, size), reporting each step to observer; writes nothing.
TRIS_API void triFusionObserved(long A[], std::size_t size, TrisObserver& observer) noexcept;

// triInsertion(A, n), reporting each inserted key to observer.
TRIS_API void triInsertionObserved(long A[], std::size_t n, TrisObserver& observer) noexcept;
