// The formats tris-explain writes: each one a function that sorts the table
// with the library's code and writes what the sort did.
#pragma once

#include <cstddef>
#include <cstdio>

#include "observer.hpp"

namespace explain {

// In the order of their names on the command line.
enum class Sort { Merge, Insertion };

// Sorts T[0, n) with sort and writes to out. Memory that runs out, also
// while the library sorts, is thrown as std::bad_alloc; a failed write is
// left for the caller to find in out's error flag.
using Writer = void (*)(long T[], std::size_t n, Sort sort, std::FILE* out);

struct Format {
  const char* name;
  Writer write;
  std::size_t limit;   // the most values it holds, or 0 for no limit
  const char* holder;  // what it is, in a message about its limit
};

// tree, trace, svg, json and html, in the order --help names them.
extern const Format kFormats[5];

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
