// The functions with int indexes, no header, and a main of the learner's own
// that prints and sorts a table: the main is not run, and every case passes.
#include <iostream>
#include <stdio.h>
#include <stdlib.h>

void affichertab(const long T[], int s);

void copySousTable(long mainT[], long underT[], int id, int size) {
  for (int i = 0; i < size; i++) underT[i] = mainT[id + i];
}

void fusion(long A[], int first, int middle, int size) {
  int n1 = middle - first, n2 = size - middle;
  long* ag = (long*)malloc(sizeof(long) * n1);
  long* ad = (long*)malloc(sizeof(long) * n2);
  std::cout << "Malloc" << std::endl;
  copySousTable(A, ag, first, n1);
  copySousTable(A, ad, middle, n2);
  std::cout << "CopySousTable\n";
  int g = 0, d = 0, i = first;
  // A tie falls to the else branch and takes the right value. Once one run is used up, only one of
  // the two loops below has values left to copy.
  while (g < n1 && d < n2) {
    if (ag[g] < ad[d]) A[i++] = ag[g++];
    else A[i++] = ad[d++];
  }
  while (g < n1) A[i++] = ag[g++];
  while (d < n2) A[i++] = ad[d++];
  free(ag);
  free(ad);
}

void sousTriFusion(long A[], int first, int size) {
  if (size - first >= 2) {
    // With at least two values, neither half is empty: first 0 and size 5 give middle 2, so runs
    // of 2 and 3 values.
    int middle = (first + size) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }
  std::cout << "Sous Tri fusion" << std::endl;
}

void triFusion(long A[], int size) {
  sousTriFusion(A, 0, size);
  std::cout << "Tri fusion" << std::endl;
}

void triInsertion(long A[], int n) {
  for (int i = 1; i < n; i++) {
    long cle = A[i];
    int j = i - 1;
    // j reaches -1 when cle is smaller than every value before it, which needs a signed index; the
    // store at j + 1 then lands on 0.
    while (j >= 0 && A[j] > cle) {
      A[j + 1] = A[j];
      j--;
    }
    A[j + 1] = cle;
  }
}

int main(int argc, char* argv[]) {
  long T[] = {3, 2, 5, 1, 4};
  affichertab(T, 5);
  triFusion(T, 5);
  affichertab(T, 5);
  return argc > 1 ? atoi(argv[1]) : 0;
}
