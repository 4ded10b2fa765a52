// A learner whose triInsertion calls std::stable_sort: sorted and stable,
// but no insertion sort: it takes a table to merge in.
#include <tris/tris.hpp>

#include <cstdio>
#include <algorithm>
#include <cstdlib>

// Merge sort with a printed trace, next to a triInsertion that hands its table to the standard
// library. triFusion starts the recursion on the whole table; a sousTriFusion call sorts its two
// halves before fusion merges them through heap copies, freed at its end.
void copySousTable(const long mainT[], long underT[], std::size_t id, std::size_t size) {
  for (std::size_t i = 0; i < size; i++) {
    underT[i] = mainT[id + i];
  }
}

void fusion(long A[], std::size_t first, std::size_t middle, std::size_t size) {
  std::size_t n1 = middle - first;
  std::size_t n2 = size - middle;
  long* ag = (long*)malloc(n1 * sizeof(long));
  long* ad = (long*)malloc(n2 * sizeof(long));
  printf("Malloc\n");
  copySousTable(A, ag, first, n1);
  copySousTable(A, ad, middle, n2);
  printf("CopySousTable\n");
  std::size_t indg = 0;
  std::size_t indd = 0;
  for (std::size_t i = first; i < size; i++) {
    // The two exhaustion tests come before the comparison, so neither copy is read past its end.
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
  free(ag);
  free(ad);
}

void sousTriFusion(long A[], std::size_t first, std::size_t size) {
  if (size - first > 1) {
    std::size_t middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }
  // Printed by single-element calls too: 5 values give 9 such lines.
  printf("Sous Tri fusion\n");
}

void triFusion(long A[], std::size_t size) {
  sousTriFusion(A, 0, size);
  printf("Tri fusion\n");
}

void triInsertion(long A[], std::size_t n) {
  std::stable_sort(A, A + n);
}
