// The pictures of a sort's steps: self-contained SVG 1.1 documents.
#pragma once

#include <cstddef>
#include <cstdio>

#include "formats.hpp"

namespace explain {

// Sorts T[0, n) with the library's code and writes its picture to out. For
// the merge sort, the textbook diagram: the ranges of the recursion going
// down a level a row, each a row of boxes with its values, then the merges
// coming back up, lines joining each range to its halves; a range of one
// element that stops higher than the others is drawn again where it is
// merged, a dashed line between. For the insertion sort, the table before,
// then after each inserted key, the key's box marked and those it moved
// shaded. Needs n <= kPictureLimit.
void writePicture(long T[], std::size_t n, const Run& run, std::FILE* out);

}  // namespace explain
