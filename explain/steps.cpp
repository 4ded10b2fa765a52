/*
 * Runs the sort a Run selects, holding back an allocation failure in the observer until the sort
 * has returned.
 */
#include "steps.hpp"

#include <new>

namespace explain {

void Observer::step(const TrisStep& s) noexcept {
  if (failed_) return;
  try {
    // Any exception but std::bad_alloc ends the program here, as step() is noexcept.
    take(s);
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
}

std::string mistakeNote(const Run& run) {
  if (run.mistake == nullptr) return "";
  return std::string(" (mistake ") + run.mistake->name + ": not the library's sort)";
}

void observe(long T[], std::size_t n, const Run& run, Observer& observer) {
  if (run.mistake != nullptr) {
    const mistakes::Work work = run.mistake->observe(T, n, observer);
    if (!observer.failed_) observer.worked(work);
  } else if (run.sort == Sort::Merge) {
    triFusionObserved(T, n, observer);
  } else {
    triInsertionObserved(T, n, observer);
  }
  // Nothing clears failed_, so reusing a failed observer throws again.
  if (observer.failed_) throw std::bad_alloc();
}

}  // namespace explain
