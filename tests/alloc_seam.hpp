// A seam around malloc and free for the test executables linked with
// -Wl,--wrap=malloc -Wl,--wrap=free: counts the calls made from the linked
// objects (the library and the tests, not the C++ runtime), tracks the live
// scratch, and fails chosen allocations on demand.
#pragma once

#include <cstddef>

namespace seam {

struct Stats {
  std::size_t allocations = 0;  // calls of malloc while recording
  std::size_t failed = 0;       // calls answered with a null pointer
  std::size_t frees = 0;        // calls of free with a block handed out while recording
  std::size_t liveBlocks = 0;   // blocks handed out and not yet freed
  std::size_t liveBytes = 0;
  std::size_t peakBytes = 0;  // largest liveBytes seen
  bool overflow = false;      // more live blocks than the seam can follow
};

enum class Fail { None, Nth, All };

// Starts recording from zero; with Fail::Nth, the nth allocation (from 1)
// returns null.
void start(Fail mode = Fail::None, std::size_t nth = 0);

// Stops recording and returns what was seen.
Stats stop();

// Records for the duration of one call.
template <typename Fn>
Stats record(Fn&& fn, Fail mode = Fail::None, std::size_t nth = 0) {
  start(mode, nth);
  fn();
  return stop();
}

}  // namespace seam
