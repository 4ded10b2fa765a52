// The library's functions, right, and a main of the learner's own that sorts
// a table written as constexpr: a source that cannot be built with long
// standing for a type of tris-check's (its values are not constant), so the
// order of equal values is not checked.
#include <cstdio>
#include <cstdlib>
#include <cstring>

constexpr long kDemo[] = {3, 2, 5, 1, 4};

void copySousTable(const long mainT[], long underT[], size_t id, size_t size) {
  for (size_t i = 0; i < size; i++) {
    underT[i] = mainT[id + i];
  }
}

void fusion(long A[], size_t first, size_t middle, size_t size) {
  size_t n1 = middle - first;
  size_t n2 = size - middle;
  long* ag = (long*)malloc(n1 * sizeof(long));
  long* ad = (long*)malloc(n2 * sizeof(long));
  printf("Malloc\n");
  copySousTable(A, ag, first, n1);
  copySousTable(A, ad, middle, n2);
  printf("CopySousTable\n");
  size_t indg = 0;
  size_t indd = 0;
  for (size_t i = first; i < size; i++) {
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

void sousTriFusion(long A[], size_t first, size_t size) {
  if (size - first > 1) {
    size_t middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }
  printf("Sous Tri fusion\n");
}

void triFusion(long A[], size_t size) {
  sousTriFusion(A, 0, size);
  printf("Tri fusion\n");
}

void triInsertion(long A[], size_t n) {
  for (size_t i = 1; i < n; i++) {
    long cle = A[i];
    size_t j = i;
    while (j > 0 && cle < A[j - 1]) {
      A[j] = A[j - 1];
      j--;
    }
    A[j] = cle;
  }
}

int main() {
  long T[5];
  memcpy(T, kDemo, sizeof T);
  triFusion(T, 5);
  for (long v : T) printf("%ld\n", v);
  return 0;
}
