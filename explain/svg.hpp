// The pictures of a sort's steps: self-contained SVG 1.1 documents, written
// to stdout.
#pragma once

#include <cstddef>

namespace explain {

// The most values a picture holds: wider ones stop being readable.
constexpr std::size_t kPictureLimit = 64;

// Sorts A[0, n) with triFusion's code and draws the textbook diagram: the
// ranges of the recursion going down a level a row, each a row of boxes with
// its values, then the merges coming back up, lines joining each range to its
// halves. A range of one element that stops higher than the others is drawn
// again where it is merged, a dashed line between. Needs n <= kPictureLimit.
void writeMergePicture(long A[], std::size_t n);

// Sorts A[0, n) with triInsertion's code and draws the table before, then
// after each inserted key, the key's box marked and those it moved shaded.
void writeInsertionPicture(long A[], std::size_t n);

}  // namespace explain
