// The insertion sort in C++, with the merge sort in C beside it.
#include <cstddef>

void triInsertion(long A[], std::size_t n) {
  for (std::size_t i = 1; i < n; i++) {
    const long cle = A[i];
    std::size_t j = i;
    for (; j > 0 && A[j - 1] > cle; --j) A[j] = A[j - 1];
    A[j] = cle;
  }
}
