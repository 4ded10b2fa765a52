#include "html.hpp"

#include <string>

#include "json.hpp"
#include "player_assets.hpp"
#include "text.hpp"

namespace explain {

void writePage(long T[], std::size_t n, Sort sort, std::FILE* out) {
  const bool merge = sort == Sort::Merge;
  std::string head =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src ";
  head += assets::kListingJsHash;
  head += ' ';
  head += assets::kTextJsHash;
  head += ' ';
  head += assets::kReplayJsHash;
  head += ' ';
  head += assets::kPlayerJsHash;
  head += "; style-src ";
  head += assets::kPlayerCssHash;
  head +=
      "; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"tris-explain\">\n"
      "<title>";
  head += merge ? "Merge sort" : "Insertion sort";
  head += " of " + decimal(n) + (n == 1 ? " value" : " values");
  head += ", step by step</title>\n<style>";
  std::fputs(head.c_str(), out);
  std::fputs(assets::kPlayerCss, out);
  std::fputs("</style>\n</head>\n<body>\n", out);
  std::fputs(assets::kPlayerHtml, out);
  // A data block, which the browser neither runs nor checks against the
  // policy; no line of it holds a '<'.
  std::fputs("<script type=\"application/x-ndjson\" id=\"tris-steps\">\n", out);
  writeSteps(T, n, sort, out);
  std::fputs("</script>\n<script>", out);
  std::fputs(assets::kListingJs, out);
  std::fputs("</script>\n<script>", out);
  std::fputs(assets::kTextJs, out);
  std::fputs("</script>\n<script>", out);
  std::fputs(assets::kReplayJs, out);
  std::fputs("</script>\n<script>", out);
  std::fputs(assets::kPlayerJs, out);
  std::fputs("</script>\n</body>\n</html>\n", out);
}

}  // namespace explain
