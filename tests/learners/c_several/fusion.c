/* The merge sort, in a file of its own. */
#include <stdio.h>
#include <stdlib.h>

#include "tris.h"

/* Merge sort over half-open ranges: the halves are sorted first, then fusion copies them out and
   merges them back, since merging straight into A would overwrite values not yet read. */
void copySousTable(const long int mainT[], long int underT[], size_t id, size_t size) {
  for (size_t i = 0; i < size; i++) underT[i] = mainT[id + i];
}

void fusion(long int A[], size_t first, size_t middle, size_t size) {
  size_t n1 = middle - first, n2 = size - middle;
  long int *ag = malloc(n1 * sizeof(long int));
  long int *ad = malloc(n2 * sizeof(long int));
  puts("Malloc");
  copySousTable(A, ag, first, n1);
  copySousTable(A, ad, middle, n2);
  puts("CopySousTable");
  size_t g = 0, d = 0;
  for (size_t i = first; i < size; i++) {
    /* d == n2 is tested before ad[d], so an exhausted right half is never read; ties take the
       right value. */
    if (g < n1 && (d == n2 || ag[g] < ad[d]))
      A[i] = ag[g++];
    else
      A[i] = ad[d++];
  }
  free(ag);
  free(ad);
}

void sousTriFusion(long int A[], size_t first, size_t size) {
  /* The subtraction is unsigned: first must not exceed size. */
  if (size - first > 1) {
    size_t middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }
  puts("Sous Tri fusion");
}

void triFusion(long int A[], size_t size) {
  sousTriFusion(A, 0, size);
  puts("Tri fusion");
}
