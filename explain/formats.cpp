#include "formats.hpp"

#include <climits>
#include <string>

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

// Writes the trace lines of a run, each with its line feed.
class TraceLines final : public Observer {
 public:
  explicit TraceLines(std::FILE* out) : out_(out) {}

  void take(const TrisStep& s) override {
    if (s.kind != TrisStepKind::TraceLine) return;
    std::fwrite(s.line.data(), 1, s.line.size(), out_);
    std::fputc('\n', out_);
  }

 private:
  std::FILE* out_;
};

// The demonstration's transcript for T: the table, an empty line, the sort's
// trace, the sorted table, all written by the library itself. The library
// writes to stdout, so out must be stdout. A mistake's run writes the trace
// lines its steps report, and a last line that says it is a mistake's.
void writeTrace(long T[], std::size_t n, const Run& run, std::FILE* out) {
  showTable(T, n);
  std::fputc('\n', out);
  if (run.mistake != nullptr) {
    TraceLines lines(out);
    observe(T, n, run, lines);
    showTable(T, n);
    const std::string note = mistakeNote(run);
    std::fprintf(out, "%s\n", note.c_str() + 1);
    return;
  }
  if (run.sort == Sort::Merge) {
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
