#include "html.hpp"

#include <string>

#include "json.hpp"
#include "player_assets.hpp"
#include "text.hpp"

namespace explain {

void writePage(long T[], std::size_t n, const Run& run, std::FILE* out) {
  std::string title = run.sort == Sort::Merge ? "Merge sort" : "Insertion sort";
  title +=
      " of " + decimal(n) + (n == 1 ? " value" : " values") + ", step by step" + mistakeNote(run);
  std::fputs(assets::kPageHead, out);
  std::fputs(title.c_str(), out);
  std::fputs(assets::kPageBody, out);
  // A data block, which the browser neither runs nor checks against the
  // policy; no line of it holds a '<'.
  writeSteps(T, n, run, out);
  std::fputs(assets::kPageEnd, out);
}

}  // namespace explain
