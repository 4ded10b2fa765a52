// triInsertion steps past a key already in its place without moving on: on
// any table with two values in order it never ends.
#include <cstddef>

void triInsertion(long A[], std::size_t n) {
  std::size_t i = 1;
  while (i < n) {
    if (A[i - 1] <= A[i]) continue;
    long cle = A[i];
    std::size_t j = i;
    while (j > 0 && cle < A[j - 1]) {
      A[j] = A[j - 1];
      j--;
    }
    A[j] = cle;
    i++;
  }
}
