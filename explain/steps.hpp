// The library's sorts, observed: the choice of sort, and an observer whose
// work may run out of memory.
#pragma once

#include <cstddef>
#include <string>

#include "mistakes.hpp"
#include "observer.hpp"

namespace explain {

// In the order of their names on the command line.
enum class Sort { Merge, Insertion };

// What a format shows: the library's sort, or a mistake learners make in it,
// which is not the library's sort and says so in every format. A Sort alone
// is the library's run.
struct Run {
  Run(Sort s) : sort(s) {}
  Run(Sort s, const mistakes::Mistake* m) : sort(s), mistake(m) {}

  Sort sort;
  const mistakes::Mistake* mistake = nullptr;
};

// For a mistake's run, " (mistake NAME: not the library's sort)", which
// every format writes where it names what it shows; "" for the library's.
std::string mistakeNote(const Run& run);

// An observer whose work may run out of memory. The library's observer may
// not throw, so a std::bad_alloc from take() is kept, the steps after it are
// ignored, and observe() throws it again once the sort has returned.
class Observer : public TrisObserver {
 public:
  void step(const TrisStep& s) noexcept final;

 protected:
  virtual void take(const TrisStep& s) = 0;
  // After a mistake's run, the work its code counted as it ran, which its
  // steps do not tell: a mistake compares and writes as the library's rules
  // would not.
  virtual void worked(const mistakes::Work& work) { static_cast<void>(work); }

 private:
  friend void observe(long T[], std::size_t n, const Run& run, Observer& observer);
  bool failed_ = false;
};

// Sorts T[0, n) with the library's observed sort, or the mistake's, reporting
// each step to observer.
void observe(long T[], std::size_t n, const Run& run, Observer& observer);

}  // namespace explain
