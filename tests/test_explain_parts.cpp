// tris-explain's parts, in process.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "json.hpp"
#include "quote.hpp"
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

// Valid UTF-8 stands as it is; what is not, each control, and each character
// that a terminal would not show or that reorders the text is escaped.
TEST(Quoted, ShowsUtf8AsItIsAndEscapesTheRest) {
  struct Case {
    std::string_view word;
    std::string quote;
  };
  const Case cases[] = {
      {"", "''"},
      {"12x", "'12x'"},
      {"'\\", R"('\'\\')"},
      // Valid: two, three and four bytes.
      {"\xd9\xa3", "'\xd9\xa3'"},
      {"d\xc3\xa9j\xc3\xa0 \xc2\xa1", "'d\xc3\xa9j\xc3\xa0 \xc2\xa1'"},
      {"\xe2\x88\x92"
       "5\xe2\x82\xac\xe2\x80\x90\xe2\x80\xb0",
       "'\xe2\x88\x92"
       "5\xe2\x82\xac\xe2\x80\x90\xe2\x80\xb0'"},
      {"\xf0\x9d\x9f\x91\xf4\x8f\xbf\xbf", "'\xf0\x9d\x9f\x91\xf4\x8f\xbf\xbf'"},
      // Not valid: a stray continuation byte, bytes no sequence starts with,
      // overlong forms, surrogates, past U+10FFFF, a sequence cut short.
      {"\x80"
       "5\xbf",
       R"('\x805\xbf')"},
      {"\xc0\xaf\xc1\xbf\xf5\x80\xff", R"('\xc0\xaf\xc1\xbf\xf5\x80\xff')"},
      {"\xe0\x80\xaf\xf0\x8f\xbf\xbf", R"('\xe0\x80\xaf\xf0\x8f\xbf\xbf')"},
      {"\xed\xa0\x80\xed\xbf\xbf", R"('\xed\xa0\x80\xed\xbf\xbf')"},
      {"\xf4\x90\x80\x80", R"('\xf4\x90\x80\x80')"},
      {"\xe2\x88"
       "5",
       R"('\xe2\x885')"},
      {"5\xf0\x9d\x9f", R"('5\xf0\x9d\x9f')"},
      {"\xe2\xe2\x88\x92", "'\\xe2\xe2\x88\x92'"},
      // Controls: C0 and DEL as their byte, C1 as its code point.
      {std::string_view("\0\x01\t\n\x1f\x7f", 6), R"('\x00\x01\x09\x0a\x1f\x7f')"},
      {"\xc2\x80\xc2\x85\xc2\x9f", R"('\u{80}\u{85}\u{9f}')"},
      // Bidirectional controls, and what draws nothing.
      {"1\xe2\x80\xae"
       "2\xe2\x80\xad\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac",
       R"('1\u{202e}2\u{202d}\u{202a}\u{202b}\u{202c}')"},
      {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c\xe2\x81\xa6\xe2\x81\xa9",
       R"('\u{200e}\u{200f}\u{61c}\u{2066}\u{2069}')"},
      {"\xe2\x80\x8b\xe2\x80\x8c\xe2\x80\x8d\xe2\x81\xa0\xef\xbb\xbf\xc2\xad",
       R"('\u{200b}\u{200c}\u{200d}\u{2060}\u{feff}\u{ad}')"},
      {"\xf3\xa0\x80\x81\xf3\xa0\x81\xbf", R"('\u{e0001}\u{e007f}')"},
      {"\xe2\x80\xa8\xe2\x80\xa9", R"('\u{2028}\u{2029}')"},
      // The no-break spaces, which pass for spaces.
      {"3\xc2\xa0"
       "5\xe2\x80\xaf"
       "6\xe2\x80\x87"
       "7",
       R"('3\u{a0}5\u{202f}6\u{2007}7')"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(explain::quoted(c.word), c.quote) << c.quote;
}

// A line of a compiler's or a learner's, as tris-check repeats it: escaped as
// a quoted word is, but for the quote and the backslash, and cut to its
// width on a whole character.
TEST(Shown, ALineIsEscapedAsAWordButForItsQuotes) {
  struct Case {
    std::string line;
    std::size_t width;
    std::string shown;
  };
  const Case cases[] = {
      {"tris.c:3: error: 'x' undeclared \\ here", 80, "tris.c:3: error: 'x' undeclared \\ here"},
      {"Sous Tri fusion\r", 80, R"(Sous Tri fusion\x0d)"},
      {"abc\xe2\x80\xae"
       "def",
       80, R"(abc\u{202e}def)"},
      {"\xc3\xa9t\xc3\xa9\xff", 80, "\xc3\xa9t\xc3\xa9\\xff"},
      {"abcdef", 3, "abc\u2026"},
      {"abc", 3, "abc"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9\u2026"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(common::shown(c.line, c.width), c.shown) << c.shown;
}

// A word cut short drops a character the cut split, and only that: bytes
// that were not valid before the cut stay escaped.
TEST(Quoted, ACutWordEndsOnAWholeCharacter) {
  const std::string x47(47, 'x');
  struct Case {
    std::string word;
    std::string quote;
  };
  const Case cases[] = {
      {"12", "'12...'"},
      {"5\xc3", "'5...'"},
      {"5\xe2\x88", "'5...'"},
      {"5\xe2", "'5...'"},
      {"5\xf0\x9d\x9f", "'5...'"},
      {"5\xf0\x9d", "'5...'"},
      {"5\xe2\x88\x92", "'5\xe2\x88\x92...'"},
      {"5\xe0\x80", R"('5\xe0\x80...')"},
      {"5\xed\xa0", R"('5\xed\xa0...')"},
      {"5\x80", R"('5\x80...')"},
      {"5\xc0", R"('5\xc0...')"},
      {"\xe2\x88\xe2", R"('\xe2\x88...')"},
      {x47 + "\xd9", "'" + x47 + "...'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(explain::quoted(c.word, true), c.quote) << c.quote;

  // As the reader cuts a word at kShownBytes, inside a minus sign.
  const explain::ReadResult read = explain::readValues(std::string(46, '1') +
                                                       "\xe2\x88\x92"
                                                       "5");
  ASSERT_EQ(read.error, explain::ValueError::NotInteger);
  EXPECT_EQ(read.word.size(), explain::ValueScanner::kShownBytes);
  EXPECT_EQ(explain::quoted(read.word, read.truncated), "'" + std::string(46, '1') + "...'");
}

// The text of a reading: its values, or its error, line and word.
std::string readingOf(const explain::ReadResult& read) {
  std::string text;
  for (const long v : read.values)
    text += std::to_string(v) + " ";
  if (read.tooMany) text += "past the limit";
  if (read.error != explain::ValueError::None) text += explain::describe(read.error);
  if (read.tooMany || read.error != explain::ValueError::None)
    text += " at " + std::to_string(read.line) + ": " + explain::quoted(read.word, read.truncated);
  return text;
}

// The no-break spaces U+00A0 and U+202F separate values as white space does;
// other spaces, and bytes that only start one, are part of a word.
TEST(ReadValues, NoBreakSpacesSeparateValues) {
  struct Case {
    std::string_view text;
    std::string reading;
  };
  const Case cases[] = {
      {"3\xc2\xa0"
       "5",
       "3 5 "},
      {"3\xe2\x80\xaf"
       "5",
       "3 5 "},
      {"\xc2\xa0"
       "1\xc2\xa0\xc2\xa0,\xe2\x80\xaf 2\xe2\x80\xaf",
       "1 2 "},
      {"\xc2\xa0\xe2\x80\xaf", ""},
      {"\xe2\x88\x92"
       "5\xc2\xa0\xe2\x88\x92"
       "3",
       "-5 -3 "},
      {"1\xc2\xa0\n2\xe2\x80\xaf\nx", "1 2 not an integer at 3: 'x'"},
      {"3\xe2\x80\x87"
       "5",
       "not an integer at 1: '3\\u{2007}5'"},
      {"3\xc2"
       "5",
       "not an integer at 1: '3\\xc25'"},
      {"3\xe2\x80"
       "5",
       "not an integer at 1: '3\\xe2\\x805'"},
      {"3\xe2\x80", "not an integer at 1: '3\\xe2\\x80'"},
      {"3\xc2", "not an integer at 1: '3\\xc2'"},
      {"3\xe2\xe2\x80\xaf"
       "5",
       "not an integer at 1: '3\\xe2'"},
      {"3\xc2\xc2\xa0"
       "5",
       "not an integer at 1: '3\\xc2'"},
      {"3\xe2\x80\xe2\x80\xaf"
       "5",
       "not an integer at 1: '3\\xe2\\x80'"},
      {"3\xe2\x80\xc2\xa0"
       "5",
       "not an integer at 1: '3\\xe2\\x80'"},
      {"3\xe2\x80,"
       "5",
       "not an integer at 1: '3\\xe2\\x80'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readingOf(explain::readValues(c.text)), c.reading) << c.reading;
}

// A byte order mark (U+FEFF) that starts the values, as some editors write
// one, is read as nothing; anywhere else, or cut short, it is part of a word.
TEST(ReadValues, AByteOrderMarkThatStartsTheValuesIsNothing) {
  struct Case {
    std::string_view text;
    std::string reading;
  };
  const Case cases[] = {
      {"\xef\xbb\xbf"
       "3 1",
       "3 1 "},
      {"\xef\xbb\xbf", ""},
      {"\xef\xbb\xbf\nx", "not an integer at 2: 'x'"},
      {"\xef\xbb\xbf\xef\xbb\xbf"
       "1",
       "not an integer at 1: '\\u{feff}1'"},
      {"1 \xef\xbb\xbf"
       "2",
       "1 not an integer at 1: '\\u{feff}2'"},
      {"\xef\xbb"
       "1",
       "not an integer at 1: '\\xef\\xbb1'"},
      {"\xef\xbb", "not an integer at 1: '\\xef\\xbb'"},
      {"\xef 1", "not an integer at 1: '\\xef'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readingOf(explain::readValues(c.text)), c.reading) << c.reading;
}

// A no-break space, or a minus sign, across two reads of a descriptor is
// read whole.
TEST(ReadValues, ACharacterAcrossTwoReadsIsWhole) {
  // The descriptor's first read takes 65536 bytes.
  for (const std::size_t before : {65534UL, 65535UL}) {
    for (const std::string_view character : {"\xc2\xa0", "\xe2\x80\xaf"}) {
      const std::string text = "1" + std::string(before - 1, ' ') + std::string(character) + "2";
      const int fd = memfd_create("values", 0);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
      ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
      EXPECT_EQ(readingOf(explain::readValues(fd)), "1 2 ") << before;
      close(fd);
    }
  }
  const std::string minus = "1" + std::string(65534, ' ') +
                            "\xe2\x88\x92"
                            "2";
  const int fd = memfd_create("values", 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, minus.data(), minus.size()), static_cast<ssize_t>(minus.size()));
  ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
  EXPECT_EQ(readingOf(explain::readValues(fd)), "1 -2 ");
  close(fd);
}

// With a limit, the value past it ends reading; the first word that is no
// value, before it or as it, is what is said instead.
TEST(ReadValues, TheValuePastTheLimitEndsReading) {
  struct Case {
    std::string_view text;
    std::string reading;
  };
  const Case cases[] = {
      {"1 2 3", "1 2 3 "},
      {"1 2 3 ", "1 2 3 "},
      {"1 2 3 4", "1 2 3 past the limit at 1: '4'"},
      {"1 2 3\n\n04 x", "1 2 3 past the limit at 3: '04'"},
      {"1 2 3 4 99999999999999999999", "1 2 3 past the limit at 1: '4'"},
      {"1 x 3 4", "1 not an integer at 1: 'x'"},
      {"1 2 3 4x 5", "1 2 3 not an integer at 1: '4x'"},
      {"1 2 3 99999999999999999999", "1 2 3 out of the 64-bit range at 1: '99999999999999999999'"},
      {"1\xc2\xa0"
       "2\xc2\xa0"
       "3\xc2\xa0"
       "4\xc2",
       "1 2 3 not an integer at 1: '4\\xc2'"},
      {"1\xc2\xa0"
       "2\xc2\xa0"
       "3\xc2\xa0"
       "4\xc2\xa0",
       "1 2 3 past the limit at 1: '4'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readingOf(explain::readValues(c.text, 3)), c.reading) << c.reading;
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
