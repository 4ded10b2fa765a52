#include <tris/tris.hpp>
#include <tris/utils.hpp>

#include <cstdio>

int main() {
  long merged[] = {40, -7, 12};
  long inserted[] = {3, 2, 8, 4, 1};
  triFusion(merged, 3);
  triInsertion(inserted, 5);
  affichertab(merged, 3);
  affichertab(inserted, 5);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
