// tris-explain's parts, in process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// The text a writer puts in a stream, through open_memstream.
template <class Writer>
std::string written(Writer write, std::vector<long> table, explain::Sort sort) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  write(table.data(), table.size(), sort, out);
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

// The counts alone are the steps' last line, for both sorts, with or without
// a merge.
TEST(JsonCounts, AreTheLastLineOfTheSteps) {
  const std::vector<std::vector<long>> tables = {{}, {7}, {3, 2, 5, 1, 4}, {4, 4, -1, 4, 0, 9, 2}};
  for (const auto sort : {explain::Sort::Merge, explain::Sort::Insertion}) {
    for (const auto& table : tables) {
      const std::string steps = written(explain::writeSteps, table, sort);
      const std::size_t last = steps.rfind('\n', steps.size() - 2);
      EXPECT_EQ(written(explain::writeCounts, table, sort), steps.substr(last + 1));
    }
  }
}

}  // namespace
