// The mistakes learners make in the merge sort and the insertion sort, each
// the page's listing (player/listing.cpp) with the lines of
// mistakes/mistakes.txt changed, compiled with the listing's markers: runs
// observed step by step as the library's sorts are, but not the library's.
#pragma once

#include <cstddef>
#include <string_view>

#include "observer.hpp"

namespace mistakes {

// The work a mistake's run did, counted by its code as it ran: each
// comparison of two values, each value stored into the table.
struct Work {
  std::size_t comparisons = 0;
  std::size_t writes = 0;
};

// The work of the mistake's run going on in this thread, so far: for an
// observer, while it takes a step of that run.
Work workSoFar() noexcept;

struct Mistake {
  const char* name;  // kebab-case, as tris-explain --mistake takes it
  bool insertion;    // its sort: the insertion sort, or else the merge sort
  const char* english;
  const char* french;
  std::size_t line;      // the first line of player/listing.cpp it replaces
  std::size_t replaced;  // how many lines it replaces, from that one
  const char* text;      // the lines in their place, markers included
  // Sorts A[0, n) as the mistake does, reporting each step to observer, and
  // returns the work it did. Every step sets A and n. Memory that runs out
  // is thrown as std::bad_alloc.
  Work (*observe)(long A[], std::size_t n, TrisObserver& observer);
};

// In the order of mistakes/mistakes.txt.
extern const Mistake kMistakes[];
extern const std::size_t kMistakeCount;

// The mistake of that name, or null.
const Mistake* find(std::string_view name) noexcept;

}  // namespace mistakes
