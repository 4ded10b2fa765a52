// The library's sorts, observed: the choice of sort, and an observer whose
// work may run out of memory.
#pragma once

#include <cstddef>

#include "observer.hpp"

namespace explain {

// In the order of their names on the command line.
enum class Sort { Merge, Insertion };

// An observer whose work may run out of memory. The library's observer may
// not throw, so a std::bad_alloc from take() is kept, the steps after it are
// ignored, and observe() throws it again once the sort has returned.
class Observer : public TrisObserver {
 public:
  void step(const TrisStep& s) noexcept final;

 protected:
  virtual void take(const TrisStep& s) = 0;

 private:
  friend void observe(long T[], std::size_t n, Sort sort, Observer& observer);
  bool failed_ = false;
};

// Sorts T[0, n) with the library's observed sort, reporting each step to
// observer.
void observe(long T[], std::size_t n, Sort sort, Observer& observer);

}  // namespace explain
