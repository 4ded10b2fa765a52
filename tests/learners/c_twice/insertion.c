/* The insertion sort, in a file of its own. */
void triInsertion(long A[], int n) {
  for (int i = 1; i < n; i++) {
    long cle = A[i];
    int j = i - 1;
    while (j >= 0 && A[j] > cle) {
      A[j + 1] = A[j];
      j--;
    }
    A[j + 1] = cle;
  }
}
