// The merge sort is right, but its trace is not spelt as the library's.
#include <cstdio>
#include <cstdlib>

void fusion(long A[], std::size_t first, std::size_t middle, std::size_t size);

void sousTriFusion(long A[], std::size_t first, std::size_t size) {
  if (size - first > 1) {
    std::size_t middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }
  // Outside the if, so ranges of one value or none print it too: a table of two values prints it
  // three times.
  printf("Sous tri fusion\n");
}

void fusion(long A[], std::size_t first, std::size_t middle, std::size_t size) {
  std::size_t n1 = middle - first, n2 = size - middle;
  long* ag = (long*)malloc(n1 * sizeof(long));
  long* ad = (long*)malloc(n2 * sizeof(long));
  printf("Malloc\nCopySousTable\n");
  for (std::size_t k = 0; k < n1; k++) ag[k] = A[first + k];
  for (std::size_t k = 0; k < n2; k++) ad[k] = A[middle + k];
  std::size_t g = 0, d = 0;
  for (std::size_t i = first; i < size; i++) {
    // d == n2 is tested before ad[d] is read. The else branch has a right value to take, since i
    // covers exactly n1 + n2 places.
    if (g < n1 && (d == n2 || ag[g] < ad[d])) A[i] = ag[g++];
    else A[i] = ad[d++];
  }
  free(ag);
  free(ad);
}
