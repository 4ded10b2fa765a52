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

}  // namespace

void triFusion(long A[], std::size_t size) noexcept {
  sousTriFusion(A, 0, size);
  std::puts("Tri fusion");
}

void sousTriFusion(long A[], std::size_t first, std::size_t size) noexcept {
  if (first + 1 < size) {
    // Same split as (first + size) / 2, without the overflow of the sum.
    const std::size_t middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }
  std::puts("Sous Tri fusion");
}

void fusion(long A[], std::size_t first, std::size_t middle, std::size_t size) noexcept {
  const std::size_t n1 = middle - first;
  const std::size_t n2 = size - middle;
  Scratch ag = allocScratch(n1);
  Scratch ad = allocScratch(n2);
  std::puts("Malloc");

  if (scratchFailed(ag, n1) || scratchFailed(ad, n2)) {
    ag.reset();
    ad.reset();
    std::puts("CopySousTable");
    mergeWithoutScratch(A + first, A + middle, A + size);
    return;
  }

  copySousTable(A, ag.get(), first, n1);
  copySousTable(A, ad.get(), middle, n2);
  std::puts("CopySousTable");

  std::size_t indg = 0;
  std::size_t indd = 0;
  for (std::size_t i = first; i < size; ++i) {
    if (indg == n1) {
      A[i] = ad[indd++];
    } else if (indd == n2) {
      A[i] = ag[indg++];
    } else if (ag[indg] < ad[indd]) {
      A[i] = ag[indg++];
    } else {
      A[i] = ad[indd++];
    }
  }
  ag.reset();
  ad.reset();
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
