// tris-explain --mistake, run as a separate process: a mistake's run in
// every format, each saying it is not the library's sort, the list of the
// mistakes, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mistakes.hpp"
#include "process.hpp"
#include "support.hpp"

namespace {

// With environment, the program gets only those NAME=value.
process::Result explain(const std::vector<std::string>& args,
                        const std::vector<std::string>& environment = {}) {
  process::Launch launch;
  launch.program = TRIS_EXPLAIN_PATH;
  launch.args = args;
  launch.in = process::In::Empty;
  // An empty list leaves the flag false, so calls that pass no environment don't ask for an
  // emptied one.
  launch.emptyEnvironment = !environment.empty();
  launch.environment = environment;
  return process::run(launch);
}

// Splits at each newline. A newline at the very end adds no empty last line, but an empty line in
// between is kept: "a\n\nb\n" gives "a", "" and "b", and an empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // Without a further newline, end is npos and the count is huge. substr stops at the end of the
    // text, so an unfinished last line is still taken whole.
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Seven values with repeats. The tests below write out the count 7, the range [0,7) and the values
// themselves, so a change here has to be made there too.
const std::vector<std::string> kTable = {"5", "3", "5", "1", "3", "8", "5"};

std::vector<std::string> with(std::vector<std::string> args) {
  args.insert(args.end(), kTable.begin(), kTable.end());
  return args;
}

TEST(ExplainMistake, EveryFormatSaysItIsNotTheLibrarysSort) {
  for (const char* name : {"stable-merge", "swap-down"}) {
    SCOPED_TRACE(name);
    const std::string note = std::string("(mistake ") + name + ": not the library's sort)";
    const bool insertion =
        std::string(name) == "swap-down" || std::string(name) == "last-key-skipped";

    const process::Result trace = explain(with({"-f", "trace", "--mistake", name}));
    ASSERT_EQ(trace.status, 0) << trace.err;
    const std::vector<std::string> lines = linesOf(trace.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), note);
    EXPECT_EQ(trace.out.find("(mistake"), trace.out.rfind("(mistake"));
    // The same values, then the empty line, then the trace lines of its
    // steps: none for the insertion sort.
    EXPECT_EQ(lines[7], "");
    if (insertion) {
      EXPECT_EQ(lines.size(), 7U + 1 + 7 + 1);
    }

    const process::Result tree = explain(with({"--mistake", name}));
    ASSERT_EQ(tree.status, 0) << tree.err;
    // The title, then the tree as the library's run has it.
    const std::vector<std::string> rows = linesOf(tree.out);
    ASSERT_GE(rows.size(), 2U);
    EXPECT_EQ(rows[0], note);
    EXPECT_EQ(rows[1], insertion ? "triInsertion [0,7)  5 3 5 1 3 8 5" : "trace  step");

    const process::Result svg = explain(with({"-f", "svg", "--mistake", name}));
    ASSERT_EQ(svg.status, 0) << svg.err;
    const std::string title =
        std::string(insertion ? "triInsertion of 7 values: the table after each key"
                              : "triFusion of 7 values: the splits going down, the merges "
                                "coming back up") +
        " " + note;
    EXPECT_NE(svg.out.find("<title>" + title + "</title>"), std::string::npos) << svg.out;
    // Drawn under the title, its name and its line, the picture as wide as
    // the library's: the title drawn is the library's.
    const std::string changed =
        insertion ? "std::swap(A[j + 1], A[j]);" : "} else if (ag[indg] &lt;= ad[indd]) {";
    EXPECT_NE(
        svg.out.find(std::string(">Not the library's sort: the mistake ") + name + ".</text>"),
        std::string::npos)
        << svg.out;
    EXPECT_NE(svg.out.find(">Its changed line: " + changed + "</text>"), std::string::npos)
        << svg.out;
    const process::Result library =
        explain(with({"-f", "svg", "-s", insertion ? "insertion" : "merge", "--"}));
    const auto widthOf = [](const std::string& picture) {
      const std::size_t at = picture.find("width=\"");
      return picture.substr(at, picture.find('"', at + 7) - at);
    };
    EXPECT_EQ(widthOf(svg.out), widthOf(library.out));

    const process::Result json = explain(with({"-f", "json", "--mistake", name}));
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string field = std::string(",\"mistake\":\"") + name + "\",";
    for (const std::string& line : linesOf(json.out))
      EXPECT_EQ(line.find(field), line.find("\",") + 1) << line;
    EXPECT_EQ(json.out.rfind(std::string("{\"event\":\"start\"") + field + "\"sort\":\"" +
                                 (insertion ? "insertion" : "merge") + "\",",
                             0),
              0U);

    const process::Result html = explain(with({"-f", "html", "--mistake", name}));
    ASSERT_EQ(html.status, 0) << html.err;
    const std::string heading = std::string(insertion ? "Insertion sort" : "Merge sort") +
                                " of 7 values, step by step " + note;
    EXPECT_NE(html.out.find("<title>" + heading + "</title>"), std::string::npos);
    EXPECT_NE(html.out.find(field), std::string::npos);
  }
  // The library's own runs say nothing of mistakes; a page's script knows
  // of them (it offers "Find the mistake"), but its steps and heading do not.
  for (const char* format : {"tree", "trace", "svg", "json"}) {
    const process::Result own = explain(with({"-f", format}));
    EXPECT_EQ(own.out.find("mistake"), std::string::npos) << format;
  }
  const process::Result page = explain(with({"-f", "html"}));
  EXPECT_EQ(page.out.find("\"mistake\":\""), std::string::npos);
  // The marker a mistake's run writes (its script's own text for a
  // mistake's title has no space before it).
  EXPECT_EQ(page.out.find(" (mistake "), std::string::npos);
  EXPECT_NE(page.out.find("<title>Merge sort of 7 values, step by step</title>"),
            std::string::npos);
}

// The comparisons and writes of a mistake's run are those its code made,
// worked out here by hand on 3 1 2 by running each mistake's changed line:
// concatenated compares no heads, swap-down writes twice a swap, where the
// library's rules read from the steps would say 2 comparisons and 4 writes.
TEST(ExplainMistake, CountsAreWhatTheMistakesRunDid) {
  struct Case {
    const char* name;  // "" for the library's sort
    const char* sort;
    const char* counts;
  };
  const Case cases[] = {
      {"", "merge", R"("comparisons":3,"writes":5,)"},
      {"", "insertion", R"("comparisons":3,"writes":4,)"},
      {"stable-merge", "merge", R"("comparisons":3,"writes":5,)"},
      // [1]|[2] and [3]|[1,2] each stop once the right run is used up.
      {"rest-dropped", "merge", R"("comparisons":3,"writes":3,)"},
      {"merged-before-sorted", "merge", R"("comparisons":3,"writes":5,)"},
      {"concatenated", "merge", R"("comparisons":0,"writes":5,)"},
      {"split-one-off", "merge", R"("comparisons":3,"writes":5,)"},
      {"right-copied-early", "merge", R"("comparisons":3,"writes":5,)"},
      // Two swaps of two writes, two keys stored.
      {"swap-down", "insertion", R"("comparisons":3,"writes":6,)"},
      {"past-equal-values", "insertion", R"("comparisons":3,"writes":4,)"},
      {"last-key-skipped", "insertion", R"("comparisons":1,"writes":2,)"},
      {"compared-with-next", "insertion", R"("comparisons":3,"writes":4,)"},
  };
  std::size_t named = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-f", "json", "-s", c.sort};
    if (*c.name != '\0') {
      args.insert(args.end(), {"--mistake", c.name});
      ++named;
    }
    args.insert(args.end(), {"3", "1", "2"});
    const process::Result r = explain(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(std::string(R"("counts":{)") + c.counts), std::string::npos)
        << lines.back();
  }
  EXPECT_EQ(named, mistakes::kMistakeCount);
}

// The number after "member": in line, or -1.
long long memberOf(const std::string& line, const std::string& member) {
  const std::string key = "\"" + member + "\":";
  const std::size_t at = line.find(key);
  return at == std::string::npos ? -1 : std::stoll(line.substr(at + key.size()));
}

// Each step of a mistake's run gives the work its code has done by then,
// which grows step by step as worked out here from the steps: a key
// compared makes one comparison, a key moved one write (a swap two), a key
// stored one, an element merged one write and, but for concatenated, one
// comparison at most; no other step any. The last step's is the end's.
TEST(ExplainMistake, EachStepGivesTheWorkSoFar) {
  for (std::size_t k = 0; k < mistakes::kMistakeCount; ++k) {
    const std::string name = mistakes::kMistakes[k].name;
    SCOPED_TRACE(name);
    const process::Result r = explain(with({"-f", "json", "--mistake", name}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_GE(lines.size(), 3U);
    long long comparisons = 0;
    long long writes = 0;
    for (std::size_t at = 1; at + 1 < lines.size(); ++at) {
      const std::string& line = lines[at];
      SCOPED_TRACE(line);
      const auto is = [&line](const char* event) {
        return line.find(std::string(R"("event":")") + event + '"') != std::string::npos;
      };
      long long compared = 0;
      long long written = 0;
      if (is("keyCompared")) compared = 1;
      if (is("keyMoved")) written = name == "swap-down" ? 2 : 1;
      if (is("keyStored") || is("elementMerged")) written = 1;
      const long long now = memberOf(line, "comparisons");
      if (is("elementMerged") && name != "concatenated" && now == comparisons + 1) compared = 1;
      comparisons += compared;
      writes += written;
      EXPECT_EQ(now, comparisons);
      EXPECT_EQ(memberOf(line, "writes"), writes);
    }
    EXPECT_EQ(memberOf(lines.back(), "comparisons"), comparisons);
    EXPECT_EQ(memberOf(lines.back(), "writes"), writes);
  }
}

TEST(ExplainMistake, TheListNamesEachWithWhatItDoes) {
  const process::Result list = explain({"--mistake", "list"}, {"LC_ALL=C"});
  ASSERT_EQ(list.status, 0);
  EXPECT_EQ(list.err, "");
  const std::vector<std::string> lines = linesOf(list.out);
  ASSERT_EQ(lines.size(), mistakes::kMistakeCount);
  EXPECT_EQ(lines[0],
            "stable-merge          merge      On equal heads the merge takes the left one, where "
            "the sort takes the right one first.");
  EXPECT_EQ(lines[9].rfind("compared-with-next    insertion  Each value is compared", 0), 0U);
  // Every mistake, in the table's order, with what it does.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string name = std::string(mistakes::kMistakes[k].name) + "  ";
    const std::string does = mistakes::kMistakes[k].english;
    EXPECT_EQ(lines[k].rfind(name, 0), 0U) << lines[k];
    EXPECT_GE(lines[k].size(), does.size());
    EXPECT_EQ(lines[k].substr(lines[k].size() - std::min(does.size(), lines[k].size())), does);
  }
  const process::Result french = explain({"-m", "list"}, {"LC_ALL=", "LANG=fr_FR.UTF-8"});
  EXPECT_EQ(linesOf(french.out)[0],
            "stable-merge          merge      À têtes égales, la fusion prend celle de gauche, là "
            "où le tri prend d’abord celle de droite.");
  // -o writes the list as any output, the other options checked.
  const support::Folder folder;
  const std::string path = folder.path() + "/mistakes.txt";
  const process::Result toFile = explain({"-m", "list", "-f", "json", "-o", path}, {"LC_ALL=C"});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(support::readFile(path), list.out);
}

TEST(ExplainMistake, RefusalsAreOneLine) {
  // Every mistake, in the table's order, the last after "or".
  std::string names;
  for (std::size_t k = 0; k < mistakes::kMistakeCount; ++k) {
    if (k > 0) names += k + 1 < mistakes::kMistakeCount ? ", " : " or ";
    names += mistakes::kMistakes[k].name;
  }
  std::vector<std::string> many = {"--mistake", "concatenated"};
  for (int v = 0; v < 65; ++v)
    many.push_back(std::to_string(v));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--mistake", "stable", "1"}, "argument 2: unknown mistake 'stable' (" + names + ")"},
      {{"1", "--mistake=Stable-merge"},
       "argument 2: unknown mistake 'Stable-merge' in '--mistake=Stable-merge' (" + names + ")"},
      {{"-mx"}, "argument 1: unknown mistake 'x' in '-mx' (" + names + ")"},
      {{"--mistake"}, "argument 1: option '--mistake' needs a value"},
      {{"-s", "insertion", "--mistake", "stable-merge", "1"},
       "argument 2: sort 'insertion': the mistake 'stable-merge' is one of the merge sort"},
      {{"--mistake", "swap-down", "--sort=merge", "1"},
       "argument 3: sort 'merge' in '--sort=merge': the mistake 'swap-down' is one of the "
       "insertion sort"},
      {many, "argument 67: too many values for a mistake's run (more than 64): '64'"},
      // The list takes the other options, checked, and no value.
      {{"--mistake", "list", "-f", "bogus"},
       "argument 4: unknown format 'bogus' (tree, trace, svg, json or html)"},
      {{"-s", "quick", "-m", "list"}, "argument 2: unknown sort 'quick' (merge or insertion)"},
      {{"--mistake=list", "x"}, "argument 2: not an integer: 'x'"},
      {{"--mistake=list", "3", "1"}, "argument 2: the list of mistakes takes no values: '3'"},
      {{"-", "-m", "list"}, "argument 1: the list of mistakes takes no values: '-'"},
  };
  for (const Case& c : cases) {
    const process::Result r = explain(c.args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_EQ(r.err, "tris-explain: " + c.err + "\n");
  }
  // The sort of the mistake may be named.
  EXPECT_EQ(explain({"-s", "insertion", "--mistake", "swap-down", "2", "1"}).out,
            explain({"--mistake", "swap-down", "2", "1"}).out);
}

}  // namespace
