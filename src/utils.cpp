/*
 * Prints a table through stdio, one formatted write per element.
 */
#include "utils.hpp"

#include <cstdio>

void affichertab(const long T[], int s) noexcept {
  // When s <= 0, T is never read.
  for (int i = 0; i < s; ++i) {
    std::printf("%ld \n", T[i]);
  }
}
