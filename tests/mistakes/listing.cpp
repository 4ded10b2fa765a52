// A listing of two parts for the test of mistakes/mistakes.cmake.
//== merge
void triFusion(long A[], size_t size) {  MARK(mergeStart);
  puts("Tri fusion");  STEP(triFusionLine, size);
}

//== insertion
void triInsertion(long A[], size_t n) {
  if (A[0] < A[1]) {  STEP(keyCompared, 1, 0);
  }
}
