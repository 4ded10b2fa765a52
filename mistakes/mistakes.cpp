/*
 * Serves the calling thread's work counts and finds mistakes by name.
 */
#include "mistakes.hpp"

#include "markers.hpp"

namespace mistakes {

Work workSoFar() noexcept {
  // Both counts are zero outside a RunScope.
  return work();
}

const Mistake* find(std::string_view name) noexcept {
  for (std::size_t k = 0; k < kMistakeCount; ++k) {
    if (name == kMistakes[k].name) return &kMistakes[k];
  }
  return nullptr;
}

}  // namespace mistakes
