// tris-explain's parts, in process.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json.hpp"

namespace {

// What JSON requires escaped is escaped, and '<', '>' and '&' too, so that
// no line can end the script element that holds it; other bytes, UTF-8
// included, stay as they are.
TEST(JsonString, EscapesWhatJsonAndHtmlNeed) {
  struct Case {
    std::string_view text;
    std::string json;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"Sous Tri fusion", R"("Sous Tri fusion")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {std::string_view("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\n\t\r", R"("\u000a\u0009\u000d")"},
      {"</script><!--&", R"("\u003c/script\u003e\u003c!--\u0026")"},
      {"\x7f", "\"\x7f\""},
      {"d\xc3\xa9j\xc3\xa0", "\"d\xc3\xa9j\xc3\xa0\""},
  };
  for (const Case& c : cases) {
    std::string line = "x";
    explain::appendJsonString(line, c.text);
    EXPECT_EQ(line, "x" + c.json) << c.json;
  }
}

}  // namespace
