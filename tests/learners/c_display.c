/* A C learner whose display writes the values on one line: the sorts are
   right, the display is not the library's. */
#include <stdio.h>
#include <stdlib.h>

/* Sorts a table by recursive merging and prints progress lines on the way: sousTriFusion splits a
   range, sorts both halves, then has fusion merge them through two heap copies. Ranges run from
   first up to but excluding size, so size is an end index there, while copySousTable takes a
   count. */
void affichertab(long T[], int n) {
  for (int i = 0; i < n; i++) printf("%ld ", T[i]);
  printf("\n");
}

void copySousTable(long mainT[], long underT[], int id, int size) {
  for (int i = 0; i < size; i++) underT[i] = mainT[id + i];
}

void fusion(long A[], int first, int middle, int size) {
  int n1 = middle - first;
  int n2 = size - middle;
  long *ag = malloc(n1 * sizeof(long));
  long *ad = malloc(n2 * sizeof *ad);
  printf("Malloc\n");
  copySousTable(A, ag, first, n1);
  copySousTable(A, ad, middle, n2);
  printf("CopySousTable\n");
  int g = 0, d = 0, i = first;
  while (g < n1 && d < n2) {
    /* On a tie the right half's value goes first. */
    if (ag[g] < ad[d])
      A[i++] = ag[g++];
    else
      A[i++] = ad[d++];
  }
  while (g < n1) A[i++] = ag[g++];
  while (d < n2) A[i++] = ad[d++];
  free(ag);
  free(ad);
}

void sousTriFusion(long A[], int first, int size) {
  if (size - first >= 2) {
    /* For 0 and 5, middle is 2: halves 0..1 and 2..4. */
    int middle = (first + size) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }
  printf("Sous Tri fusion\n");
}

void triFusion(long A[], int size) {
  sousTriFusion(A, 0, size);
  printf("Tri fusion\n");
}

void triInsertion(long A[], int n) {
  for (int i = 1; i < n; i++) {
    long cle = A[i];
    int j = i - 1;
    /* Testing j first keeps A[-1] from being read. */
    while (j >= 0 && A[j] > cle) {
      A[j + 1] = A[j];
      j--;
    }
    A[j + 1] = cle;
  }
}

int main(void) {
  long T[] = {3, 2, 5, 1, 4};
  triFusion(T, 5);
  affichertab(T, 5);
  return 0;
}
