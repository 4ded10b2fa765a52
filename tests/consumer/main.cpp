#include <tris/observer.hpp>
#include <tris/tris.hpp>
#include <tris/utils.hpp>

#include <cstdio>

namespace {

// Deriving from the library's observer takes its vtable and type
// information, which the library holds.
class LineCount final : public TrisObserver {
 public:
  void step(const TrisStep& s) noexcept override { lines += s.kind == TrisStepKind::TraceLine; }
  int lines = 0;
};

}  // namespace

int main() {
  long merged[] = {40, -7, 12};
  long inserted[] = {3, 2, 8, 4, 1};
  long observed[] = {2, 1, 3};
  triFusion(merged, 3);
  triInsertion(inserted, 5);
  affichertab(merged, 3);
  affichertab(inserted, 5);
  LineCount count;
  triFusionObserved(observed, 3, count);
  std::printf("observed %d trace lines\n", count.lines);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
