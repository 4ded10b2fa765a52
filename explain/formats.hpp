// The formats tris-explain writes: each one a function that sorts the table
// with the library's code and writes what the sort did.
#pragma once

#include <cstddef>
#include <cstdio>

#include "steps.hpp"

namespace explain {

// Sorts T[0, n) with sort and writes to out. Memory that runs out, also
// while the library sorts, is thrown as std::bad_alloc; a failed write is
// left for the caller to find in out's error flag.
using Writer = void (*)(long T[], std::size_t n, const Run& run, std::FILE* out);

struct Format {
  const char* name;
  Writer write;
  std::size_t limit;   // the most values it holds, or 0 for no limit
  const char* holder;  // what it is, in a message about its limit
};

// tree, trace, svg, json and html, in the order --help names them.
extern const Format kFormats[5];

}  // namespace explain
