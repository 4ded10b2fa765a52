// tris-explain's parts, in process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "json.hpp"
#include "tree.hpp"
#include "values.hpp"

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

// A row shows every value up to eight, then the first and last four and the
// count.
TEST(TreeValues, AreShortenedPastEight) {
  struct Case {
    std::vector<long> values;
    std::string shown;
  };
  const Case cases[] = {
      {{}, ""},
      {{-5}, "-5"},
      {{1, 2, 3, 4, 5, 6, 7}, "1 2 3 4 5 6 7"},
      {{1, 2, 3, 4, 5, 6, 7, 8}, "1 2 3 4 5 6 7 8"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "1 2 3 4 ... 6 7 8 9 (9 values)"},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, "9 8 7 6 ... 3 2 1 0 (10 values)"},
  };
  for (const Case& c : cases) {
    std::string text;
    explain::appendValues(text, c.values.data(), c.values.size());
    EXPECT_EQ(text, c.shown) << c.values.size();
  }
}

// A value is its digits, leading zeros and all, and its sign.
TEST(Values, LeadingZerosAndSigns) {
  struct Case {
    const char* word;
    explain::ValueError error;
    long value;
  };
  const Case cases[] = {
      {"0", explain::ValueError::None, 0},
      {"007", explain::ValueError::None, 7},
      {"-007", explain::ValueError::None, -7},
      {"+0", explain::ValueError::None, 0},
      {"00000000000000000000000000009223372036854775807", explain::ValueError::None,
       9223372036854775807L},
      {"-0009223372036854775808", explain::ValueError::None, -9223372036854775807L - 1},
      {"00009223372036854775808", explain::ValueError::OutOfRange, 0},
      {"\xe2\x88\x92"
       "00",
       explain::ValueError::None, 0},
      {"0x1", explain::ValueError::NotInteger, 0},
      {"0 ", explain::ValueError::NotInteger, 0},
      {"-", explain::ValueError::NotInteger, 0},
  };
  for (const Case& c : cases) {
    long value = 12345;
    EXPECT_EQ(explain::parseValue(c.word, value), c.error) << c.word;
    if (c.error == explain::ValueError::None) {
      EXPECT_EQ(value, c.value) << c.word;
    }
  }
}

}  // namespace
