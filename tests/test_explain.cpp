// tris-explain, run as a separate process: the trace, the tree and the
// pictures against the library and the demonstration (the JSON steps and
// the page have tests of their own), its errors, its output file, signals,
// and memory that runs out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "process.hpp"
#include "support.hpp"
#include "tris.hpp"
#include "utils.hpp"

using support::Pattern;

namespace {

using support::Folder;
using support::readFile;

process::Result explain(const std::vector<std::string>& args, const std::string& input = "",
                        process::Out out = process::Out::File) {
  process::Launch launch;
  launch.program = TRIS_EXPLAIN_PATH;
  launch.args = args;
  launch.in = input.empty() ? process::In::Empty : process::In::Text;
  launch.input = input;
  launch.out = out;
  return process::run(launch);
}

std::string asText(const std::vector<long>& values, const char* separator = " ") {
  std::string text;
  for (const long v : values)
    text += std::to_string(v) + separator;
  return text;
}

std::vector<std::string> asArgs(const std::vector<long>& values) {
  std::vector<std::string> args(values.size());
  std::transform(values.begin(), values.end(), args.begin(),
                 [](long v) { return std::to_string(v); });
  return args;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    all.push_back(line);
  return all;
}

// What the demonstration writes for a table: its values, an empty line, the
// sort's trace, the sorted values; here from the library itself.
std::string libraryTranscript(std::vector<long> values, bool merge) {
  return support::captureStdout([&] {
    const int n = static_cast<int>(values.size());
    affichertab(values.data(), n);
    std::putchar('\n');
    if (merge) {
      triFusion(values.data(), values.size());
    } else {
      triInsertion(values.data(), values.size());
    }
    affichertab(values.data(), n);
  });
}

TEST(ExplainTrace, IsTheDemonstrationsTranscript) {
  const std::string expected = readFile(TRIS_EXPECTED_PATH);
  const process::Result args = explain({"--format=trace", "3", "2", "5", "1", "4"});
  EXPECT_EQ(args.status, 0);
  EXPECT_EQ(args.out, expected);
  EXPECT_EQ(args.err, "");
  const process::Result input = explain({"-f", "trace"}, "3\r\n2\t5\v1\f4 \n");
  EXPECT_EQ(input.out, expected);
}

// Any table, either sort, given as arguments or on standard input.
TEST(ExplainTrace, IsWhatTheLibraryWritesForAnyTable) {
  for (const Pattern p : support::kAllPatterns) {
    for (const std::size_t n : {0UL, 1UL, 2UL, 9UL, 100UL}) {
      const std::vector<long> values = support::makeInput(p, n);
      for (const bool merge : {true, false}) {
        const std::string expected = libraryTranscript(values, merge);
        const char* sort = merge ? "--sort=merge" : "--sort=insertion";
        std::vector<std::string> args = {"-f", "trace", sort, "--"};
        const std::vector<std::string> valueArgs = asArgs(values);
        args.insert(args.end(), valueArgs.begin(), valueArgs.end());
        EXPECT_EQ(explain(args).out, expected) << support::name(p) << " " << n;
        EXPECT_EQ(explain({"-f", "trace", sort}, asText(values, "\n")).out, expected)
            << support::name(p) << " " << n;
      }
    }
  }
}

// The documentation shows the tree of the sample table and the JSON steps
// of a small one: they are the program's output.
TEST(ExplainTree, DocumentationShowsTheProgramsOutput) {
  const std::vector<std::string> readme = lines(readFile(TRIS_SOURCE_DIR "/docs/library.md") +
                                                readFile(TRIS_SOURCE_DIR "/docs/tris-explain.md"));
  const std::vector<std::vector<std::string>> shownRuns = {
      {"3", "2", "5", "1", "4"},
      {"-f", "json", "2", "1"},
      {"--mistake", "rest-dropped", "-f", "trace", "2", "1"}};
  for (const std::vector<std::string>& args : shownRuns) {
    std::string marker = "<!-- output of: tris-explain";
    for (const std::string& arg : args)
      marker += " " + arg;
    marker += " -->";
    std::string shown;
    std::size_t at = 0;
    while (at < readme.size() && readme[at] != marker)
      ++at;
    ASSERT_LT(at + 1, readme.size()) << "no marker in the documentation: " << marker;
    ASSERT_EQ(readme[at + 1], "```text");
    for (at += 2; at < readme.size() && readme[at] != "```"; ++at)
      shown += readme[at] + "\n";
    const process::Result r = explain(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, shown) << marker;
  }
}

// Every row's trace lines are the lines the trace format has there: "Tri
// fusion" for the top row, "Sous Tri fusion" for a call, "Malloc" then
// "CopySousTable" for a merge, and together they cover the whole trace once.
TEST(ExplainTree, LineNumbersPointIntoTheTrace) {
  for (const std::size_t n : {0UL, 1UL, 2UL, 5UL, 37UL, 300UL}) {
    const std::string input = asText(support::makeInput(Pattern::Random, n));
    const std::vector<std::string> trace = lines(explain({"-f", "trace"}, input).out);
    const std::vector<std::string> tree = lines(explain({}, input).out);
    ASSERT_EQ(tree.size(), 2 + (n == 0 ? 1 : 3 * n - 2)) << n;
    std::set<std::size_t> seen;
    for (std::size_t row = 1; row < tree.size(); ++row) {
      const std::string& text = tree[row];
      std::size_t from = 0;
      std::size_t to = 0;
      char dash = 0;
      std::istringstream gutter(text);
      gutter >> from;
      if (gutter.peek() == '-') {
        gutter >> dash >> to;
      } else {
        to = from;
      }
      ASSERT_TRUE(from >= 1 && to <= trace.size()) << text;
      for (std::size_t line = from; line <= to; ++line)
        EXPECT_TRUE(seen.insert(line).second) << text;
      if (text.find(" fusion ") != std::string::npos) {
        EXPECT_EQ(trace[from - 1], "Malloc") << text;
        EXPECT_EQ(trace[to - 1], "CopySousTable") << text;
      } else if (text.find("sousTriFusion [") != std::string::npos) {
        EXPECT_EQ(trace[from - 1], "Sous Tri fusion") << text;
      } else {
        EXPECT_NE(text.find("triFusion [0," + std::to_string(n) + ")"), std::string::npos);
        EXPECT_EQ(trace[from - 1], "Tri fusion") << text;
      }
    }
    EXPECT_EQ(seen.size(), trace.size() - 2 * n - 1) << n;
  }
}

TEST(ExplainTree, InsertionSortHasARowPerKey) {
  const process::Result r = explain({"--sort", "insertion", "3", "2", "5", "1", "4"});
  EXPECT_EQ(r.out,
            "triInsertion [0,5)  3 2 5 1 4\n"
            "├─ i 1  cle 2  moved 1  -> 2 3 5 1 4\n"
            "├─ i 2  cle 5  moved 0  -> 2 3 5 1 4\n"
            "├─ i 3  cle 1  moved 3  -> 1 2 3 5 4\n"
            "└─ i 4  cle 4  moved 1  -> 1 2 3 4 5\n");
}

// Long ranges show their ends and their count, so that no row grows with
// the table.
TEST(ExplainTree, LongRangesAreShortened) {
  std::vector<long> values;
  for (long v = 1000; v > 0; --v)
    values.push_back(v);
  const std::vector<std::string> tree = lines(explain({}, asText(values)).out);
  EXPECT_EQ(tree[1], "     4999  triFusion [0,1000)  1000 999 998 997 ... 4 3 2 1 (1000 values)");
  EXPECT_EQ(tree.back(),
            "4996-4997     └─ fusion 0,500,1000  501 502 503 504 ... 997 998 999 1000 (500 "
            "values) | 1 2 3 4 ... 497 498 499 500 (500 values) -> 1 2 3 4 ... 997 998 999 "
            "1000 (1000 values)");
  for (const std::string& row : tree)
    EXPECT_LT(row.size(), 220U) << row;
}

// The page is its pieces in order: the title, the steps in their data
// block, exactly as the JSON format writes them, then the scripts, each of
// which the policy allows by a hash of its own.
TEST(ExplainHtml, ThePageHoldsTheTitleTheStepsAndItsScripts) {
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  };
  for (const char* sort : {"merge", "insertion"}) {
    const std::string page = explain({"-f", "html", "-s", sort, "3", "2", "5", "1", "4"}).out;
    const std::string steps = explain({"-f", "json", "-s", sort, "3", "2", "5", "1", "4"}).out;
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0U) << sort;
    const std::string title = std::string("<title>") +
                              (sort[0] == 'm' ? "Merge sort" : "Insertion sort") +
                              " of 5 values, step by step</title>";
    EXPECT_EQ(count(page, title), 1U) << sort;
    const std::string block = "<script type=\"application/x-ndjson\" id=\"tris-steps\">\n" + steps +
                              "</script>\n<script>";
    EXPECT_EQ(count(page, block), 1U) << sort;
    EXPECT_LT(page.find(title), page.find(block)) << sort;
    EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n") << sort;
    const std::size_t policy = page.find("script-src ");
    ASSERT_NE(policy, std::string::npos) << sort;
    const std::string scripts = page.substr(policy, page.find(';', policy) - policy);
    EXPECT_EQ(count(scripts, "'sha256-"), count(page, "<script>")) << sort;
  }
}

// The pictures are well-formed, self-contained SVG 1.1 that renders.
TEST(ExplainSvg, PicturesAreValidAndRender) {
  const Folder folder;
  const std::string& dir = folder.path();
  const std::vector<long> extremes = {LONG_MIN, LONG_MAX, 0, -1, LONG_MAX, LONG_MIN, 7};
  const std::vector<std::vector<long>> tables = {{},
                                                 {5},
                                                 {2, 1},
                                                 extremes,
                                                 support::makeInput(Pattern::Random, 64),
                                                 support::makeInput(Pattern::FewDistinct, 33)};
  int k = 0;
  for (const std::vector<long>& values : tables) {
    for (const char* sort : {"merge", "insertion"}) {
      const process::Result r = explain({"-f", "svg", "-s", sort}, asText(values));
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0U);
      EXPECT_NE(r.out.find("version=\"1.1\""), std::string::npos);
      for (const char* foreign : {"<script", "href", "url(", "<image", "<foreignObject"})
        EXPECT_EQ(r.out.find(foreign), std::string::npos) << foreign;
      for (const long v : values)
        EXPECT_NE(r.out.find(">" + std::to_string(v) + "</text>"), std::string::npos) << v;

      std::string svg = dir;
      svg += "/picture-" + std::to_string(k++) + ".svg";
      std::ofstream(svg, std::ios::binary) << r.out;
      if (std::system("command -v xmllint >/dev/null && command -v rsvg-convert >/dev/null") != 0) {
        const char* why = "xmllint and rsvg-convert (librsvg2-bin) are needed to check pictures";
        if (std::getenv("TRIS_CI") != nullptr) FAIL() << why;
        GTEST_SKIP() << why;
      }
      EXPECT_EQ(std::system(("xmllint --noout --nonet " + svg).c_str()), 0) << svg;
      const std::string png = svg + ".png";
      std::string render = "rsvg-convert -z 0.5 -o ";
      render += png;
      render += " ";
      render += svg;
      EXPECT_EQ(std::system(render.c_str()), 0) << svg;
      EXPECT_EQ(readFile(png).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << png;
    }
  }
}

// The pictures the documentation shows are the program's output.
TEST(ExplainSvg, CommittedPicturesAreCurrent) {
  const std::string input = "38 27 43 3 9 82 10";
  EXPECT_EQ(explain({"-f", "svg"}, input).out, readFile(TRIS_SOURCE_DIR "/docs/merge-sort.svg"));
  EXPECT_EQ(explain({"-f", "svg", "-s", "insertion"}, input).out,
            readFile(TRIS_SOURCE_DIR "/docs/insertion-sort.svg"));
}

struct BadInput {
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string message;
};

// Every refusal is one line naming the word and where it was, nothing on
// standard output, status 2; an output file that cannot be made, status 1.
TEST(ExplainErrors, BadInputIsRefusedWithOneLine) {
  std::vector<std::string> manyArgs = {"-f", "svg"};
  std::vector<std::string> manyHtmlArgs = {"-f", "html"};
  std::string manyLines;
  for (int v = 0; v < 65; ++v) {
    manyArgs.push_back(std::to_string(v));
    manyHtmlArgs.push_back(std::to_string(v));
    manyLines += std::to_string(v) + "\n";
  }
  const std::string first64 = manyLines.substr(0, manyLines.rfind("64\n"));
  const auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::string hint =
      " (an argument is one value; commas and spaces separate values on standard input)";
  const std::vector<BadInput> cases = {
      {{"12x"}, "", 2, "argument 1: not an integer: '12x'"},
      {{"1", "1e3"}, "", 2, "argument 2: not an integer: '1e3'"},
      {{"0x10"}, "", 2, "argument 1: not an integer: '0x10'"},
      {{"-f", "tree", ""}, "", 2, "argument 3: not an integer: ''"},
      {{"+"}, "", 2, "argument 1: not an integer: '+'"},
      {{"+-1"}, "", 2, "argument 1: not an integer: '+-1'"},
      {{"1 2"}, "", 2, "argument 1: not an integer: '1 2'" + hint},
      {{"3,2"}, "", 2, "argument 1: not an integer: '3,2'" + hint},
      {{"3,", "2"}, "", 2, "argument 1: not an integer: '3,'" + hint},
      // A no-break space within an argument is no separator.
      {{"3\u00a05"}, "", 2, "argument 1: not an integer: '3\\u{a0}5'" + hint},
      {{}, "1,2\n3,,x,4\n", 2, "line 2: not an integer: 'x'"},
      {{"--", "--5"}, "", 2, "argument 2: not an integer: '--5'"},
      // The minus sign U+2212 only as a whole sign, in front.
      {{"\u2212"}, "", 2, "argument 1: not an integer: '\u2212'"},
      {{"\xe2\x88"
        "5"},
       "",
       2,
       "argument 1: not an integer: '\\xe2\\x885'"},
      {{"+\u22125"}, "", 2, "argument 1: not an integer: '+\u22125'"},
      {{"\u2212-5"}, "", 2, "argument 1: not an integer: '\u2212-5'"},
      {{"5\u2212"}, "", 2, "argument 1: not an integer: '5\u2212'"},
      {{},
       "1 \u2013"
       "2",
       2,
       "line 1: not an integer: '\u20132'"},
      {{"\u22129223372036854775809"},
       "",
       2,
       "argument 1: out of the 64-bit range: '\u22129223372036854775809'"},
      // Words are quoted in UTF-8 as given, save what is not UTF-8, controls
      // and what a terminal would not show or would reorder.
      {{"\u0663"}, "", 2, "argument 1: not an integer: '\u0663'"},
      {{}, "1 \u0663\u0662", 2, "line 1: not an integer: '\u0663\u0662'"},
      {{}, "7\u202e1", 2, "line 1: not an integer: '7\\u{202e}1'"},
      {{}, "7\u20071", 2, "line 1: not an integer: '7\\u{2007}1'"},
      {{}, "1 \xc3(", 2, "line 1: not an integer: '\\xc3('"},
      {{},
       std::string(46, '0') + "\u22125",
       2,
       "line 1: not an integer: '" + std::string(46, '0') + "...'"},
      {{"-\u22125"}, "", 2, "argument 1: unknown option '-\u2212' in '-\u22125'"},
      {{"-\u0663"}, "", 2, "argument 1: unknown option '-\u0663'"},
      {{"-\xe2"}, "", 2, "argument 1: unknown option '-\\xe2'"},
      {{"9223372036854775808"},
       "",
       2,
       "argument 1: out of the 64-bit range: '9223372036854775808'"},
      {{"-9223372036854775809"},
       "",
       2,
       "argument 1: out of the 64-bit range: '-9223372036854775809'"},
      {{"--frob"}, "", 2, "argument 1: unknown option '--frob'"},
      {{"--frob=1"}, "", 2, "argument 1: unknown option '--frob=1'"},
      {{"1", "-x"}, "", 2, "argument 2: unknown option '-x'"},
      {{"-qz"}, "", 2, "argument 1: unknown option '-q' in '-qz'"},
      // An option's value is quoted with the word that gives it.
      {{"--format=xml"},
       "",
       2,
       "argument 1: unknown format 'xml' in '--format=xml' (tree, trace, svg, json or html)"},
      {{"-s=merge"}, "", 2, "argument 1: unknown sort '=merge' in '-s=merge' (merge or insertion)"},
      {{"--help=3"}, "", 2, "argument 1: option '--help' takes no value: '--help=3'"},
      {{"--he=3"}, "", 2, "argument 1: option '--help' takes no value: '--he=3'"},
      {{"1", "--version=1"}, "", 2, "argument 2: option '--version' takes no value: '--version=1'"},
      {{"--out"}, "", 2, "argument 1: option '--out' needs a value"},
      {{"--form=png"},
       "",
       2,
       "argument 1: unknown format 'png' in '--form=png' (tree, trace, svg, json or html)"},
      {{"--sort=quick"},
       "",
       2,
       "argument 1: unknown sort 'quick' in '--sort=quick' (merge or insertion)"},
      {{"-f", "png"}, "", 2, "argument 2: unknown format 'png' (tree, trace, svg, json or html)"},
      {{"--output"}, "", 2, "argument 1: option '--output' needs a value"},
      {{"3", "-"},
       "",
       2,
       "argument 2: '-' (standard input) cannot be mixed with values given as arguments"},
      {{}, "1 2\n3 x\n", 2, "line 2: not an integer: 'x'"},
      {{}, std::string("1\n\n7\0 8", 6), 2, "line 3: not an integer: '7\\x00'"},
      {{"-"},
       "\r\n5\r\n99999999999999999999\r\n",
       2,
       "line 3: out of the 64-bit range: '99999999999999999999'"},
      {{},
       "1 " + std::string(100, 'y'),
       2,
       "line 1: not an integer: '" + std::string(48, 'y') + "...'"},
      {{}, "'\\", 2, "line 1: not an integer: '\\'\\\\'"},
      // A long argument is quoted by its start, as a long word read is.
      {{std::string(100000, '1') + "x"},
       "",
       2,
       "argument 1: not an integer: '" + std::string(48, '1') + "...'"},
      {{"-f", std::string(1000, 'x')},
       "",
       2,
       "argument 2: unknown format '" + std::string(48, 'x') +
           "...' (tree, trace, svg, json or html)"},
      {{"--" + std::string(1000, 'y')},
       "",
       2,
       "argument 1: unknown option '--" + std::string(46, 'y') + "...'"},
      {{"-o", std::string(5000, 'p'), "1"},
       "",
       1,
       "cannot create '" + std::string(48, 'p') + "...': File name too long"},
      {manyArgs, "", 2, "argument 67: too many values for a picture (more than 64): '64'"},
      {{"--format=svg"},
       manyLines,
       2,
       "line 65: too many values for a picture (more than 64): '64'"},
      {manyHtmlArgs, "", 2, "argument 67: too many values for a page (more than 64): '64'"},
      {{"-f", "html", "-s", "insertion"},
       manyLines,
       2,
       "line 65: too many values for a page (more than 64): '64'"},
      // The first fault in reading order is said: the value past the limit
      // ends reading, a word before it that is no value is said instead.
      {{"-f", "svg"},
       manyLines + "x\n",
       2,
       "line 65: too many values for a picture (more than 64): '64'"},
      {{"-f", "svg"}, first64 + "x 64\n", 2, "line 65: not an integer: 'x'"},
      {{"-f", "svg"}, first64 + "64x\n", 2, "line 65: not an integer: '64x'"},
      {{"-f", "svg"},
       first64 + "\u00a064\u202fx",
       2,
       "line 65: too many values for a picture (more than 64): '64'"},
      {with(manyArgs, {"x"}), "", 2,
       "argument 67: too many values for a picture (more than 64): '64'"},
      {with(manyArgs, {"-s", "quick"}), "", 2,
       "argument 69: unknown sort 'quick' (merge or insertion)"},
      {with({"x"}, manyArgs), "", 2, "argument 1: not an integer: 'x'"},
      {with(std::vector<std::string>(manyArgs.begin() + 2, manyArgs.end()), {"x", "-f", "svg"}), "",
       2, "argument 65: too many values for a picture (more than 64): '64'"},
      {{"1", "x", "--frob"}, "", 2, "argument 2: not an integer: 'x'"},
      {{"x", "--help"}, "", 2, "argument 1: not an integer: 'x'"},
      {{"-f", "json", "1", "2x"}, "", 2, "argument 4: not an integer: '2x'"},
      // The word named is the one at fault, wherever options stand.
      {{"-fpng"},
       "",
       2,
       "argument 1: unknown format 'png' in '-fpng' (tree, trace, svg, json or html)"},
      {{"1", "--sort", "quick"}, "", 2, "argument 3: unknown sort 'quick' (merge or insertion)"},
      {{"2", "-s", "quick", "3"}, "", 2, "argument 3: unknown sort 'quick' (merge or insertion)"},
      {{"3", "-o"}, "", 2, "argument 2: option '-o' needs a value"},
      {{"--output", "out", "-s"}, "", 2, "argument 3: option '-s' needs a value"},
      {{"5", "-", "7"},
       "",
       2,
       "argument 2: '-' (standard input) cannot be mixed with values given as arguments"},
      {{"1", "--", "2", "x"}, "", 2, "argument 4: not an integer: 'x'"},
      {{"-5", "-f", "svg", "-3x"}, "", 2, "argument 4: not an integer: '-3x'"},
      {{"-f", "html"}, "1 -", 2, "line 1: not an integer: '-'"},
      {{"-o", "", "1"}, "", 1, "cannot create '': No such file or directory"},
      {{"--output=", "-f", "json", "1"}, "", 1, "cannot create '': No such file or directory"},
  };
  for (const BadInput& c : cases) {
    const process::Result r = explain(c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_EQ(r.err, "tris-explain: " + c.message + "\n");
    EXPECT_EQ(r.out, "") << c.message;
  }
}

// Standard input that cannot be read is bad input too.
TEST(ExplainErrors, UnreadableInputIsRefused) {
  process::Launch launch;
  launch.program = TRIS_EXPLAIN_PATH;
  launch.in = process::In::File;
  launch.input = "/";
  const process::Result r = process::run(launch);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tris-explain: standard input: Is a directory\n");
  EXPECT_EQ(r.out, "");
}

// The value past a picture's or a page's limit ends reading, whatever
// follows: ten million values are refused at the 65th in constant memory,
// and endless input as promptly. Each run has a timeout, so that reading
// that does not stop fails the test instead of hanging it.
TEST(ExplainErrors, TheValuePastTheLimitEndsReading) {
  if (std::system("command -v timeout seq yes tr >/dev/null") != 0) {
    if (std::getenv("TRIS_CI") != nullptr) FAIL() << "timeout, seq, yes and tr are needed";
    GTEST_SKIP() << "timeout, seq, yes or tr not found";
  }
#if defined(TRIS_SANITIZED)
  // A sanitizer's runtime reserves far more address space than the limit.
  std::puts(
      "ulimit -v left out under a sanitizer, whose runtime reserves more address space: "
      "the 65th of ten million values is checked without a memory limit");
  const std::string memoryLimit;
#else
  const std::string memoryLimit = "ulimit -v 100000; ";
#endif
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {memoryLimit + "seq 10000000 | exec \"$0\" -f svg",
       "line 65: too many values for a picture (more than 64): '65'"},
      {"yes 1 | exec \"$0\" -f svg", "line 65: too many values for a picture (more than 64): '1'"},
      {"yes 2, | tr -d '\\n' | exec \"$0\" --format=html",
       "line 1: too many values for a page (more than 64): '2'"},
  };
  for (const Case& c : cases) {
    process::Launch launch;
    launch.program = "/usr/bin/env";
    launch.args = {"timeout", "10", "sh", "-c", c.script, TRIS_EXPLAIN_PATH};
    const auto start = std::chrono::steady_clock::now();
    const process::Result r = process::run(launch);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.err, "tris-explain: " + c.message + "\n") << c.script;
    EXPECT_EQ(r.out, "") << c.script;
    EXPECT_LT(took.count(), 5.0) << c.script;
  }
}

// The edges of the range, signs, leading zeros, and negative values among
// the options are all values.
TEST(ExplainErrors, EdgeValuesAreAccepted) {
  const process::Result r =
      explain({"-9223372036854775808", "-f", "trace", "+9223372036854775807", "007", "-0", "-12"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, libraryTranscript({LONG_MIN, LONG_MAX, 7, 0, -12}, true));
  EXPECT_EQ(explain({"-f", "trace"}, "  \n\t\r\n").out, libraryTranscript({}, true));
  // The minus sign of typeset text, U+2212, is a minus, in arguments and on
  // standard input.
  EXPECT_EQ(explain({"-f", "trace", "\u22125", "\u22129223372036854775808"}).out,
            libraryTranscript({-5, LONG_MIN}, true));
  EXPECT_EQ(explain({"-f", "trace"}, "\u22123,\u22120\n\u2212007").out,
            libraryTranscript({-3, 0, -7}, true));
  // Commas separate values read from a stream, as white space does.
  EXPECT_EQ(explain({"-f", "trace"}, "3, 2,5,\n,,-1 ,4").out,
            libraryTranscript({3, 2, 5, -1, 4}, true));
  // So do the no-break spaces of pasted text, U+00A0 and U+202F.
  EXPECT_EQ(explain({"-f", "trace"},
                    "3\u00a02\u202f5\u00a0\u2212"
                    "1,\u202f4\u00a0")
                .out,
            libraryTranscript({3, 2, 5, -1, 4}, true));
}

TEST(ExplainErrors, HelpAndVersion) {
  const process::Result help = explain({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: tris-explain [OPTION]... [VALUE]...\n", 0), 0U);
  for (const char* said : {"commas", "U+2212", "U+00A0", "U+202F"})
    EXPECT_NE(help.out.find(said), std::string::npos) << said;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(explain({"-o", "-", "-f", "trace", "1"}).out, libraryTranscript({1}, true));
  const process::Result version = explain({"--version"});
  EXPECT_EQ(version.out, "tris-explain " TRIS_VERSION "\n");
  // A long option may be shortened.
  EXPECT_EQ(explain({"--form=json", "--so", "insertion", "2", "1"}).out,
            explain({"--format=json", "--sort=insertion", "2", "1"}).out);
  EXPECT_EQ(explain({"--vers"}).out, version.out);
}

// Output that cannot be written is reported with status 1, by the cause of
// the first write that failed, which is the last one tried; a reader that
// goes away ends the program by SIGPIPE, unless it was started ignoring it.
TEST(ExplainOutput, WriteFailures) {
  struct Case {
    std::vector<std::string> args;
    process::Out out;
    bool ignoreSigpipe;
    std::string error;
  };
  const std::vector<std::string> many = asArgs(support::makeInput(Pattern::Random, 3000));
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), many.begin(), many.end());
    return args;
  };
  const std::string full = "write error: No space left on device";
  const std::vector<Case> cases = {
      {with({"-f", "json"}), process::Out::DevFull, false, full},
      {with({"-f", "json"}), process::Out::BrokenPipe, true, "write error: Broken pipe"},
      {with({"-f", "trace"}), process::Out::DevFull, false, full},
      {with({"-f", "trace"}), process::Out::BrokenPipe, true, "write error: Broken pipe"},
      {with({"-f", "tree"}), process::Out::DevFull, false, full},
      {{"-f", "html", "1"}, process::Out::DevFull, false, full},
      {{"-f", "svg", "1"}, process::Out::BrokenPipe, true, "write error: Broken pipe"},
      {{"--help"}, process::Out::DevFull, false, full},
      {{"1"}, process::Out::Closed, false, "write error: Bad file descriptor"},
      {with({"-f", "json", "-o", "/dev/full"}), process::Out::File, false,
       "cannot write '/dev/full': No space left on device"},
  };
  // strace, when there is one, counts the writes that failed.
  const bool traced = std::system("command -v strace >/dev/null") == 0;
  if (!traced && std::getenv("TRIS_CI") != nullptr) FAIL() << "strace is needed to count writes";
  if (!traced) std::puts("strace not found: the failed writes are not counted");
  const Folder folder;
  const std::string log = folder.path() + "/strace.txt";
  for (const Case& c : cases) {
    const std::string what =
        c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "") + ", " + c.error;
    process::Launch launch;
    launch.program = TRIS_EXPLAIN_PATH;
    launch.args = c.args;
    launch.out = c.out;
    launch.ignoreSigpipe = c.ignoreSigpipe;
    if (traced) {
      launch.args.insert(launch.args.begin(), {"-qq", "-e", "trace=write", "-e", "status=failed",
                                               "-e", "signal=none", "-o", log, TRIS_EXPLAIN_PATH});
      launch.program = "/usr/bin/env";
      launch.args.insert(launch.args.begin(), "strace");
      // LeakSanitizer cannot work under ptrace; the other builds find leaks.
      launch.environment = {"ASAN_OPTIONS=detect_leaks=0"};
    }
    const process::Result r = process::run(launch);
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_EQ(r.err, "tris-explain: " + c.error + "\n") << what;
    EXPECT_EQ(r.out, "") << what;
    if (traced) {
      const std::vector<std::string> failed = lines(readFile(log));
      EXPECT_EQ(failed.size(), 1U) << what << ": " << readFile(log);
      if (!failed.empty()) {
        EXPECT_EQ(failed[0].rfind("write(1, ", 0), 0U) << failed[0];
      }
    }
  }

  const std::string input = asText(support::makeInput(Pattern::Random, 5000));
  const process::Result piped = explain({}, input, process::Out::BrokenPipe);
  EXPECT_EQ(piped.status, 128 + SIGPIPE);
  EXPECT_EQ(piped.err, "");
}

class ExplainOutputFile : public testing::Test {
 protected:
  void SetUp() override { dir_ = folder_.path(); }

  // The names in the folder, sorted, to see that no temporary file is left.
  std::string listing() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.insert(entry.path().filename().string());
    std::string text;
    for (const std::string& name : names)
      text += name + " ";
    return text;
  }

  Folder folder_;
  std::string dir_;
};

// A new file gets the mode any new file gets: 0666 less the umask, as the
// program finds it.
TEST_F(ExplainOutputFile, WritesTheFileWithTheUsualMode) {
  const mode_t saved = umask(0);
  for (const mode_t mask : std::initializer_list<mode_t>{0022, 0002, 0077, 0}) {
    const std::string path = dir_ + "/tree-" + std::to_string(mask) + ".txt";
    umask(mask);
    const process::Result r = explain({"-o", path, "3", "2", "5", "1", "4"});
    umask(saved);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(path), explain({"3", "2", "5", "1", "4"}).out);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    std::filesystem::remove(path);
  }
  umask(saved);
  EXPECT_EQ(listing(), "");
}

TEST_F(ExplainOutputFile, ReplacesAFileKeepingItsMode) {
  const std::string path = dir_ + "/out.svg";
  std::ofstream(path) << "old\n";
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  const process::Result r = explain({"--output=" + path, "-f", "svg", "2", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(path), explain({"-f", "svg", "2", "1"}).out);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U);
}

// Bad input, or a write that fails half-way, leaves the target as it was and
// no temporary file behind.
TEST_F(ExplainOutputFile, AFailureLeavesTheTargetAsItWas) {
  const std::string path = dir_ + "/out.txt";
  std::ofstream(path) << "old\n";
  EXPECT_EQ(explain({"-o", path, "1", "x"}).status, 2);
  EXPECT_EQ(readFile(path), "old\n");

  process::Launch launch;
  launch.program = TRIS_EXPLAIN_PATH;
  launch.args = {"-o", path};
  launch.in = process::In::Text;
  launch.input = asText(support::makeInput(Pattern::Random, 2000));
  launch.fileSizeLimit = 4096;
  const process::Result r = process::run(launch);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tris-explain: cannot write '" + path + "': File too large\n");
  EXPECT_EQ(readFile(path), "old\n");
  EXPECT_EQ(listing(), "out.txt ");
}

// A file is written first as a temporary file beside its target: where none
// can be made, the message names that folder.
TEST_F(ExplainOutputFile, AFolderWhereNoFileCanBeMadeIsNamed) {
  std::ofstream(dir_ + "/file") << "x\n";
  ASSERT_EQ(mkdir((dir_ + "/locked").c_str(), 0500), 0);
  ASSERT_EQ(symlink("file/out", (dir_ + "/link").c_str()), 0);
  struct Case {
    std::string target, folder;
    int err;
  };
  std::vector<Case> cases = {
      {"/nonexistent/dir/out.txt", "/nonexistent/dir", ENOENT},
      {dir_ + "/file/out", dir_ + "/file", ENOTDIR},
      {dir_ + "/link", dir_ + "/file", ENOTDIR},
  };
  // The superuser writes where the mode forbids it.
  if (geteuid() != 0) cases.push_back({dir_ + "/locked/out", dir_ + "/locked", EACCES});
  for (const Case& c : cases) {
    const process::Result r = explain({"-o", c.target, "1"});
    EXPECT_EQ(r.status, 1) << c.target;
    EXPECT_EQ(r.err, "tris-explain: cannot create a temporary file in '" + c.folder + "' for '" +
                         c.target + "': " + std::strerror(c.err) + "\n");
  }
  EXPECT_EQ(listing(), "file link locked ");
}

// A link to a file stays a link: the file it leads to is replaced.
TEST_F(ExplainOutputFile, FollowsALink) {
  const std::string file = dir_ + "/file.txt";
  const std::string link = dir_ + "/link.txt";
  std::ofstream(file) << "old\n";
  ASSERT_EQ(symlink("file.txt", link.c_str()), 0);
  EXPECT_EQ(explain({"-o", link, "-f", "trace", "1"}).status, 0);
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readFile(file), "1 \n\nSous Tri fusion\nTri fusion\n1 \n");
  EXPECT_EQ(listing(), "file.txt link.txt ");
}

// A link that leads to no file yet, directly or through another link, also
// stays a link: the file it names is made.
TEST_F(ExplainOutputFile, FollowsADanglingLink) {
  ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink("sub/new.txt", (dir_ + "/dangling").c_str()), 0);
  ASSERT_EQ(symlink("dangling", (dir_ + "/chain").c_str()), 0);
  for (const char* name : {"/dangling", "/chain"}) {
    std::filesystem::remove(dir_ + "/sub/new.txt");
    EXPECT_EQ(explain({"-o", dir_ + name, "-f", "trace", "1"}).status, 0) << name;
    struct stat st {};
    ASSERT_EQ(lstat((dir_ + name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
    EXPECT_EQ(readFile(dir_ + "/sub/new.txt"), "1 \n\nSous Tri fusion\nTri fusion\n1 \n") << name;
    EXPECT_EQ(listing(), "chain dangling sub ");
  }
  ASSERT_EQ(symlink("loop", (dir_ + "/loop").c_str()), 0);
  const process::Result loop = explain({"-o", dir_ + "/loop", "1"});
  EXPECT_EQ(loop.status, 1);
  EXPECT_EQ(loop.err,
            "tris-explain: cannot create '" + dir_ + "/loop': " + std::strerror(ELOOP) + "\n");
}

// A signal that ends the program while it writes a file removes the
// temporary file first: the target stays as it was, and the program still
// dies of the signal.
TEST_F(ExplainOutputFile, ASignalRemovesTheTemporaryFile) {
  const std::string path = dir_ + "/out.json";
  const std::string input = dir_ + "/input";
  std::ofstream(input) << asText(support::makeInput(Pattern::Random, 500000));
  for (const int signal : {SIGHUP, SIGINT, SIGPIPE, SIGTERM}) {
    std::ofstream(path) << "old\n";
    process::Launch launch;
    launch.program = TRIS_EXPLAIN_PATH;
    launch.args = {"-f", "json", "-o", path};
    launch.in = process::In::File;
    launch.input = input;
    bool seen = false;
    launch.meanwhile = [&](pid_t pid) {
      // Once the temporary file is there, the values are read and the steps
      // are being written.
      for (int tries = 0; tries < 20000 && !seen; ++tries) {
        seen = listing().find(".tris-explain-") != std::string::npos;
        if (!seen) usleep(500);
      }
      kill(pid, signal);
    };
    const process::Result r = process::run(launch);
    EXPECT_TRUE(seen) << strsignal(signal);
    EXPECT_EQ(r.status, 128 + signal) << strsignal(signal);
    EXPECT_EQ(readFile(path), "old\n") << strsignal(signal);
    EXPECT_EQ(listing(), "input out.json ") << strsignal(signal);
  }
}

// Memory that runs out, wherever it does, ends the program with one line
// and status 1, leaving no file half-written: never an abort. Each run lets
// one more allocation succeed, until the program has all it needs. The
// first, before main, is the C++ runtime's reserve for throwing when memory
// is out, without which no program can say anything.
// A sanitizer's runtime cannot share malloc with a preloaded one: the
// sanitizer builds leave this test to the others.
#if !defined(TRIS_SANITIZED)
TEST_F(ExplainOutputFile, MemoryThatRunsOutIsReported) {
  const std::string path = dir_ + "/out";
  const std::vector<std::string> values = {"38", "27", "43", "3", "9", "82", "10"};
  // A mistake's run too, which takes its scratch tables by the listing's
  // malloc: refused, it throws as the rest of the program does.
  const std::vector<std::vector<std::string>> runs = {{"-f", "tree"},
                                                      {"-f", "svg"},
                                                      {"-f", "json"},
                                                      {"-f", "html"},
                                                      {"-f", "json", "--mistake", "stable-merge"},
                                                      {"-f", "html", "--mistake", "swap-down"}};
  for (const std::vector<std::string>& run : runs) {
    const std::string format = run[1] + (run.size() > 2 ? " " + run[3] : "");
    std::vector<std::string> args = run;
    args.push_back("--");
    args.insert(args.end(), values.begin(), values.end());
    const std::string normal = explain(args).out;
    const std::string lastLine = normal.substr(normal.rfind('\n', normal.size() - 2) + 1);
    args.insert(args.begin(), {"-o", path});
    bool finished = false;
    for (int succeeds = 1; succeeds < 2000 && !finished; ++succeeds) {
      std::ofstream(path) << "old\n";
      process::Launch launch;
      launch.program = TRIS_EXPLAIN_PATH;
      launch.args = args;
      launch.environment = {std::string("LD_PRELOAD=") + TRIS_FAILING_MALLOC_PATH,
                            "TRIS_MALLOC_SUCCEEDS=" + std::to_string(succeeds)};
      const process::Result r = process::run(launch);
      finished = r.status == 0;
      if (finished) {
        // The sort's own scratch tables may still be refused: its merges are
        // then done in place, and the steps say so.
        const std::string written = readFile(path);
        EXPECT_TRUE(written == normal || written.find("mergedInPlace") != std::string::npos)
            << format << ", " << succeeds;
        EXPECT_EQ(written.substr(written.size() - lastLine.size()), lastLine) << format;
      } else {
        ASSERT_EQ(r.status, 1) << format << ", " << succeeds << " allocations: " << r.err;
        ASSERT_EQ(r.err, "tris-explain: memory exhausted\n") << format << ", " << succeeds;
        ASSERT_EQ(readFile(path), "old\n") << format << ", " << succeeds;
      }
      ASSERT_EQ(listing(), "out ") << format << ", " << succeeds;
    }
    EXPECT_TRUE(finished) << format;
  }
}
#endif

// A device is written as it is, never replaced.
TEST_F(ExplainOutputFile, WritesToADeviceInPlace) {
  const process::Result r = explain({"-o", "/dev/null", "1", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  const process::Result full = explain({"-o", "/dev/full", "1", "2"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "tris-explain: cannot write '/dev/full': No space left on device\n");
}

// A million values stream through the trace, the tree and the JSON steps in
// bounded memory: the table itself, and little else. The input goes to a
// file first, so that the test's own memory, which the child starts with,
// stays small. One build runs it (TRIS_ONCE_TESTS).
#if defined(TRIS_ONCE_TESTS)
TEST(ExplainScale, AMillionValuesInBoundedMemory) {
  constexpr std::size_t kCount = 1000000;
  const Folder folder;
  const std::string path = folder.path() + "/million.txt";
  {
    std::ofstream file(path, std::ios::binary);
    for (const long v : support::makeInput(Pattern::Random, kCount))
      file << v << '\n';
  }
  for (const char* format : {"trace", "tree", "json"}) {
    process::Launch launch;
    launch.program = TRIS_EXPLAIN_PATH;
    launch.args = {"-f", format};
    launch.in = process::In::File;
    launch.input = path;
    launch.out = process::Out::DevNull;
    const auto start = std::chrono::steady_clock::now();
    const process::Result r = process::run(launch);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 0) << format << ": " << r.err;
#ifndef TRIS_SANITIZED
    EXPECT_LE(r.maxRssKiB * 1024, 64L * 1024 * 1024 + 16L * static_cast<long>(kCount)) << format;
#endif
    std::printf("%s of %zu values: peak resident memory %ld KiB, %.2f s\n", format, kCount,
                r.maxRssKiB, took.count());
  }
}
#endif

}  // namespace
