#include "formats.hpp"

#include <climits>

#include "html.hpp"
#include "json.hpp"
#include "limits.hpp"
#include "svg.hpp"
#include "tree.hpp"
#include "tris.hpp"
#include "utils.hpp"

namespace explain {

namespace {

// Writes T[0, n) as the demonstration does, whatever n: affichertab takes
// an int count.
void showTable(const long T[], std::size_t n) {
  while (n != 0) {
    const std::size_t part = n < static_cast<std::size_t>(INT_MAX) ? n : INT_MAX;
    affichertab(T, static_cast<int>(part));
    T += part;
    n -= part;
  }
}

// The demonstration's transcript for T: the table, an empty line, the sort's
// trace, the sorted table, all written by the library itself. The library
// writes to stdout, so out must be stdout.
void writeTrace(long T[], std::size_t n, Sort sort, std::FILE* out) {
  showTable(T, n);
  std::fputc('\n', out);
  if (sort == Sort::Merge) {
    triFusion(T, n);
  } else {
    triInsertion(T, n);
  }
  showTable(T, n);
}

}  // namespace

const Format kFormats[5] = {
    {"tree", writeTree, 0, nullptr},
    {"trace", writeTrace, 0, nullptr},
    {"svg", writePicture, kPictureLimit, "picture"},
    {"json", writeSteps, 0, nullptr},
    {"html", writePage, kPictureLimit, "page"},
};

}  // namespace explain
