// The step-through page: one self-contained HTML5 file that holds every step
// of a sort, as JSON Lines, and the player that shows them.
#pragma once

#include <cstddef>
#include <cstdio>

#include "formats.hpp"

namespace explain {

// Sorts T[0, n) with the library's code and writes the page to out. The page
// needs nothing from elsewhere: its Content-Security-Policy allows only its
// own script and style. Meant for at most kPictureLimit values.
void writePage(long T[], std::size_t n, const Run& run, std::FILE* out);

}  // namespace explain
