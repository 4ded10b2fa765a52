#include "alloc_seam.hpp"

#include <cstdlib>

// The linker's --wrap names: calls of malloc and free reach __wrap_malloc and
// __wrap_free, which reach the C library through __real_malloc and __real_free.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __real_malloc(std::size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void __real_free(void* p);

namespace seam {
namespace {

struct Block {
  void* p;
  std::size_t size;
};

constexpr std::size_t kMaxLive = 64;

// The seam's whole state; the tests are single-threaded.
struct State {
  bool recording = false;
  Fail mode = Fail::None;
  std::size_t nth = 0;
  Stats stats;
  Block live[kMaxLive];
} state;

}  // namespace

void start(Fail mode, std::size_t nth) {
  state = State{};
  state.mode = mode;
  state.nth = nth;
  state.recording = true;
}

Stats stop() {
  state.recording = false;
  return state.stats;
}

}  // namespace seam

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __wrap_malloc(std::size_t size) {
  using namespace seam;
  if (!state.recording) return __real_malloc(size);

  Stats& s = state.stats;
  ++s.allocations;
  if (state.mode == Fail::All || (state.mode == Fail::Nth && s.allocations == state.nth)) {
    ++s.failed;
    return nullptr;
  }
  void* p = __real_malloc(size);
  if (p == nullptr) return p;
  if (s.liveBlocks == kMaxLive) {
    s.overflow = true;
    return p;
  }
  state.live[s.liveBlocks++] = Block{p, size};
  s.liveBytes += size;
  if (s.liveBytes > s.peakBytes) s.peakBytes = s.liveBytes;
  return p;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void __wrap_free(void* p) {
  using namespace seam;
  if (state.recording && p != nullptr) {
    Stats& s = state.stats;
    for (std::size_t i = 0; i < s.liveBlocks; ++i) {
      if (state.live[i].p == p) {
        ++s.frees;
        s.liveBytes -= state.live[i].size;
        state.live[i] = state.live[--s.liveBlocks];
        break;
      }
    }
  }
  __real_free(p);
}
