#include "steps.hpp"

#include <new>

namespace explain {

void Observer::step(const TrisStep& s) noexcept {
  if (failed_) return;
  try {
    take(s);
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
}

void observe(long T[], std::size_t n, Sort sort, Observer& observer) {
  if (sort == Sort::Merge) {
    triFusionObserved(T, n, observer);
  } else {
    triInsertionObserved(T, n, observer);
  }
  if (observer.failed_) throw std::bad_alloc();
}

}  // namespace explain
