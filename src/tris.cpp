#include "tris.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
  void operator()(long* p) const noexcept { std::free(p); }
};
using Scratch = std::unique_ptr<long[], FreeDeleter>;

// Returns room for n longs from malloc, or null. A null result for n == 0 is
// not a failure: an empty run is never read.
Scratch allocScratch(std::size_t n) noexcept {
  return Scratch(static_cast<long*>(std::malloc(n * sizeof(long))));
}

bool scratchFailed(const Scratch& t, std::size_t n) noexcept {
  return n != 0 && t == nullptr;
}

// Merges the adjacent ascending runs [first, middle) and [middle, last) in
// place, allocating nothing. Each step takes the middle element of the longer
// run as a pivot, finds by binary search where it splits the other run, and
// rotates so that the pivot lands in its final place between two smaller
// merges. Recursion goes to the smaller of the two, so its depth stays below
// log2(last - first).
void mergeWithoutScratch(long* first, long* middle, long* last) noexcept {
  while (first != middle && middle != last) {
    long* leftCut;
    long* rightCut;
    long* pivot;
    if (middle - first >= last - middle) {
      leftCut = first + (middle - first) / 2;
      rightCut = std::lower_bound(middle, last, *leftCut);
      pivot = std::rotate(leftCut, middle, rightCut);
    } else {
      long* const split = middle + (last - middle) / 2;
      leftCut = std::upper_bound(first, middle, *split);
      rightCut = split + 1;
      pivot = std::rotate(leftCut, middle, rightCut) - 1;
    }
    // Left of the pivot, [first, leftCut) and [leftCut, pivot) remain to be
    // merged; right of it, [pivot + 1, rightCut) and [rightCut, last).
    if (pivot - first <= last - (pivot + 1)) {
      mergeWithoutScratch(first, leftCut, pivot);
      first = pivot + 1;
      middle = rightCut;
    } else {
      mergeWithoutScratch(pivot + 1, rightCut, last);
      middle = leftCut;
      last = pivot;
    }
  }
}

// Holds the lock of stdout for a scope. Each public entry of the merge sort
// takes it once, so the trace lines inside need not lock one by one, and the
// trace of one sort is never split by another thread's output.
class StdoutLock {
 public:
  StdoutLock() noexcept { flockfile(stdout); }
  ~StdoutLock() { funlockfile(stdout); }
  StdoutLock(const StdoutLock&) = delete;
  StdoutLock& operator=(const StdoutLock&) = delete;
};

// Writes one trace line, given with its line feed, to stdout, whose lock the
// caller holds: the bytes of puts(line without its line feed).
template <std::size_t N>
void trace(const char (&line)[N]) noexcept {
  fwrite_unlocked(line, 1, N - 1, stdout);
}

// fusion, with the stdout lock held.
void mergeRuns(long A[], std::size_t first, std::size_t middle, std::size_t size) noexcept {
  const std::size_t n1 = middle - first;
  const std::size_t n2 = size - middle;
  Scratch ag = allocScratch(n1);
  Scratch ad = allocScratch(n2);
  trace("Malloc\n");

  if (scratchFailed(ag, n1) || scratchFailed(ad, n2)) {
    ag.reset();
    ad.reset();
    trace("CopySousTable\n");
    mergeWithoutScratch(A + first, A + middle, A + size);
    return;
  }

  copySousTable(A, ag.get(), first, n1);
  copySousTable(A, ad.get(), middle, n2);
  trace("CopySousTable\n");

  // The four rules, in their order: while both runs have elements, the left
  // head goes first only if strictly less than the right one (rules 3 and 4),
  // chosen without a branch. Once the left run is used up (rule 1), the rest of
  // the right run is already in place: nothing has been written at or past
  // A[middle + indd]. Once the right run is used up (rule 2), the rest of the
  // left run follows in one copy.
  std::size_t indg = 0;
  std::size_t indd = 0;
  std::size_t i = first;
  while (indg < n1 && indd < n2) {
    const long left = ag[indg];
    const long right = ad[indd];
    const bool takeLeft = left < right;
    A[i++] = takeLeft ? left : right;
    indg += takeLeft;
    indd += !takeLeft;
  }
  std::copy_n(ag.get() + indg, n1 - indg, A + i);
  ag.reset();
  ad.reset();
}

// sousTriFusion, with the stdout lock held.
void sortRange(long A[], std::size_t first, std::size_t size) noexcept {
  // At least two elements; written so that no bound can overflow.
  if (first < size && size - first > 1) {
    // Same split as (first + size) / 2, without the overflow of the sum.
    const std::size_t middle = first + (size - first) / 2;
    sortRange(A, first, middle);
    sortRange(A, middle, size);
    mergeRuns(A, first, middle, size);
  }
  trace("Sous Tri fusion\n");
}

}  // namespace

void triFusion(long A[], std::size_t size) noexcept {
  const StdoutLock lock;
  sortRange(A, 0, size);
  trace("Tri fusion\n");
}

void sousTriFusion(long A[], std::size_t first, std::size_t size) noexcept {
  const StdoutLock lock;
  sortRange(A, first, size);
}

void fusion(long A[], std::size_t first, std::size_t middle, std::size_t size) noexcept {
  const StdoutLock lock;
  mergeRuns(A, first, middle, size);
}

void copySousTable(const long mainT[], long underT[], std::size_t id, std::size_t size) noexcept {
  std::copy_n(mainT + id, size, underT);
}

void triInsertion(long A[], std::size_t n) noexcept {
  for (std::size_t i = 1; i < n; ++i) {
    const long cle = A[i];
    std::size_t j = i - 1;
    // j wraps to SIZE_MAX when the scan steps below index 0; that test comes
    // first, so A is never read there. j + 1 then wraps back to 0.
    while (j != static_cast<std::size_t>(-1) && cle < A[j]) {
      A[j + 1] = A[j];
      --j;
    }
    A[j + 1] = cle;
  }
}
