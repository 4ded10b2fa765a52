// The code the step-through page shows beside the table: the sorts as the
// observed sorts run them, the merge's rules front to back, one line a
// statement. The page shows it without these first comment lines and
// without its markers; tests/test_listing.cpp compiles it and checks, on
// many tables, that it sorts, traces and steps as the library does.
//
// A marker STEP(key, ...) reports a step and ties it to a line of the page:
// at the end of a line, to that line, once the line has run; alone on a
// line, to the line after it, before that line runs. MARK(key) only ties a
// step reported elsewhere to its line. A line "//== name" starts the part
// of the listing that the page shows for the sort of that name.
//== merge
void triFusion(long A[], size_t size) {  MARK(mergeStart);
  sousTriFusion(A, 0, size);
  puts("Tri fusion");  STEP(triFusionLine, size);
}

void sousTriFusion(long A[], size_t first, size_t size) {  STEP(rangeStarted, first, size);
  if (first + 1 < size) {
    size_t middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }  STEP(rangeSorted, first, size);
  puts("Sous Tri fusion");  STEP(sousTriFusionLine, first, size);
}

void fusion(long A[], size_t first, size_t middle, size_t size) {  STEP(mergeStarted, first, middle, size);
  size_t n1 = middle - first;
  size_t n2 = size - middle;
  size_t indg = 0;
  size_t indd = 0;
  long* ag = static_cast<long*>(malloc(n1 * sizeof(long)));
  long* ad = static_cast<long*>(malloc(n2 * sizeof(long)));  MARK(mergedInPlace);
  puts("Malloc");  STEP(mallocLine, first, middle, size);
  copySousTable(A, ag, first, n1);
  copySousTable(A, ad, middle, n2);
  puts("CopySousTable");  STEP(copyLine, first, middle, size);
  for (size_t i = first; i < size; ++i) {
    if (indg == n1) {
      A[i] = ad[indd];  STEP(leftUsedUp, i, indd);
      indd += 1;
    } else if (indd == n2) {
      A[i] = ag[indg];  STEP(rightUsedUp, i, indg);
      indg += 1;
    } else if (ag[indg] < ad[indd]) {
      A[i] = ag[indg];  STEP(leftLess, i, indg);
      indg += 1;
    } else {
      A[i] = ad[indd];  STEP(rightNotGreater, i, indd);
      indd += 1;
    }
  }
  free(ag);
  free(ad);  STEP(mergeDone, first, middle, size);
}

void copySousTable(const long mainT[], long underT[], size_t id, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    underT[i] = mainT[id + i];
  }
}
//== insertion
void triInsertion(long A[], size_t n) {  MARK(insertionStart);
  for (size_t i = 1; i < n; ++i) {
    long cle = A[i];  STEP(keyTaken, i, cle);
    size_t j = i - 1;
    while (j != SIZE_MAX) {
      STEP(keyCompared, i, j, cle);
      if (!(cle < A[j])) break;
      A[j + 1] = A[j];  STEP(keyMoved, i, j);
      j -= 1;
    }
    A[j + 1] = cle;  STEP(keyStored, i, j + 1, cle);
    STEP(keyInserted, i, cle, j + 1);
  }
}
