/* The insertion sort, and the display, in another file. */
#include <stdio.h>

#include "tris.h"

void triInsertion(long int A[], size_t n) {
  for (size_t i = 1; i < n; i++) {
    long int cle = A[i];
    size_t j = i;
    for (; j > 0 && A[j - 1] > cle; j--) A[j] = A[j - 1];
    A[j] = cle;
  }
}

void affichertab(long int T[], int n) {
  for (int i = 0; i < n; i++) printf("%ld \n", T[i]);
}
