/* The learner's main, which tris-check never runs. */
#include <limits.h>

#include "tris.h"

int main(void) {
  long int T[] = {3, 2, 5, 1, 4, LONG_MAX, LONG_MIN};
  triFusion(T, 7);
  affichertab(T, 7);
  return 0;
}
