/*
 * Builds a learner's sources together with a checking main, runs each case in processes of their
 * own, and reports which ones pass. The work goes through a temporary folder: headers and harness
 * are written there, two builds are made, one with plain long and one with a counting type, and
 * each is asked which functions it has. The cases then run function by function in small batches,
 * their output and reports are compared with the library's answers, and the results are printed as
 * text or JSON. A failure of the plain build ends the run, while a failure of the counting build
 * costs just the cases that check the order of equal values.
 */
#include "check.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "cases.hpp"
#include "embedded.hpp"
#include "judge.hpp"
#include "process.hpp"

namespace check {
namespace {

constexpr std::size_t kSourceLimit = std::size_t{4} << 20;
// Kept for each compile or link separately, 65536 bytes; what comes after that is dropped as it
// arrives.
constexpr std::size_t kCompilerOutputLimit = 64 << 10;
constexpr std::size_t kShownCompilerLines = 8;
// The largest table run in both layouts; larger ones run against a guard
// page after them only.
constexpr std::size_t kLargestBothWays = 1002;

struct Source {
  std::string path;  // as given
  std::string text;
};

// One case's result, as the report shows it.
struct Result {
  // Points into the list of cases held by run, which must therefore outlive the results and not
  // change once they are being collected.
  const Case* c;
  enum class Kind { Pass, Fail, Skip } kind;
  std::string message;
};

// Goes on after each replacement, so a to that contains from does not loop. An empty from would
// match at every position, hence the early return.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// The compiler's output cut to its first lines, the temporary folder's name
// taken out of it, every line safe to show.
std::string shortened(std::string output, const std::string& folder, const Text& text) {
  replaceAll(output, folder + "/", "");
  std::istringstream in(output);
  std::string line;
  std::string out;
  std::size_t lines = 0;
  // Lines past the limit are still counted, to say how many were left out: of 11 lines, 8 are
  // shown and the note says 3.
  while (std::getline(in, line)) {
    if (lines++ < kShownCompilerLines) out += "  " + shown(line, 200) + "\n";
  }
  if (lines > kShownCompilerLines) {
    out += "  " + fill(text.moreLines, {std::to_string(lines - kShownCompilerLines)}) + "\n";
  }
  return out;
}

// Where sources define name with a signature of their own: the text of the
// definition's first line and its place, if it is there at all.
std::optional<std::pair<std::string, std::string>> definitionOf(const std::vector<Source>& sources,
                                                                std::string_view name) {
  // Searches the text without parsing it: the name as a whole word, an opening parenthesis, its
  // matching close, perhaps noexcept, then a brace. The first place that fits wins, in the order
  // the sources were given.
  for (const Source& s : sources) {
    const std::string& t = s.text;
    for (std::size_t at = t.find(name); at != std::string::npos; at = t.find(name, at + 1)) {
      const auto identifier = [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
      };
      // Together with the test after the name, this passes over longer identifiers: my_fusion and
      // fusion2 are not fusion.
      if (at > 0 && identifier(t[at - 1])) continue;
      std::size_t k = at + name.size();
      if (k < t.size() && identifier(t[k])) continue;
      while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k])) != 0)
        ++k;
      if (k >= t.size() || t[k] != '(') continue;
      int depth = 0;
      // Counts depth so that parentheses inside the parameters do not end the list early. k stops
      // on the closing one; if there is none it reaches the end of the text, and the test for the
      // brace then rejects the place.
      for (; k < t.size(); ++k) {
        if (t[k] == '(') ++depth;
        if (t[k] == ')' && --depth == 0) break;
      }
      std::size_t after = k + 1;
      while (after < t.size()) {
        if (std::isspace(static_cast<unsigned char>(t[after])) != 0) {
          ++after;
        } else if (t.compare(after, 8, "noexcept") == 0) {
          after += 8;
        } else {
          break;
        }
      }
      // Without a brace this is a declaration or a call, so the search goes on from the next
      // occurrence.
      if (after >= t.size() || t[after] != '{') continue;
      const std::size_t lineStart =
          t.rfind('\n', at) == std::string::npos ? 0 : t.rfind('\n', at) + 1;
      // Runs from the start of the name's line to the closing parenthesis, which takes in a return
      // type written on that line. Parameters spread over several lines are joined with spaces.
      std::string declaration = t.substr(lineStart, k + 1 - lineStart);
      std::replace(declaration.begin(), declaration.end(), '\n', ' ');
      // Lines count from 1, so it is the number of newlines before the name plus one.
      const auto line = std::count(t.begin(), t.begin() + static_cast<long>(at), '\n') + 1;
      const std::size_t begin = declaration.find_first_not_of(" \t");
      return std::pair{shown(declaration.substr(begin == std::string::npos ? 0 : begin)),
                       s.path + ":" + std::to_string(line)};
    }
  }
  return std::nullopt;
}

// The standard headers that sources include, as "#include <name>\n" lines,
// so that they can be included ahead of the macro that makes long another
// type; the library's own are left out.
std::string standardIncludes(const std::vector<Source>& sources) {
  // A set, so that a header included by several sources is written once, and in a fixed order.
  std::set<std::string> names;
  for (const Source& s : sources) {
    std::istringstream lines(s.text);
    std::string line;
    while (std::getline(lines, line)) {
      // Blanks are allowed before the hash, after it and after the word, so "  #  include
      // <vector>" is found as well. Includes in quotes are passed over.
      const std::size_t hash = line.find_first_not_of(" \t");
      if (hash == std::string::npos || line[hash] != '#') continue;
      const std::size_t word = line.find_first_not_of(" \t", hash + 1);
      if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
      const std::size_t open = line.find_first_not_of(" \t", word + 7);
      const std::size_t close = open == std::string::npos ? open : line.find('>', open);
      if (open == std::string::npos || line[open] != '<' || close == std::string::npos) continue;
      const std::string name = line.substr(open + 1, close - open - 1);
      // The name is pasted into a generated header, so one with any other character is left out
      // rather than copied.
      const bool plain = !name.empty() && name.find_first_not_of(
                                              "abcdefghijklmnopqrstuvwxyz"
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789_./+-") == std::string::npos;
      if (plain && name.rfind("tris/", 0) != 0) names.insert(name);
    }
  }
  std::string text;
  for (const std::string& name : names)
    text += "#include <" + name + ">\n";
  return text;
}

// The library's header as a learner's source may include it: with noexcept
// only if their own declarations have it, since the two must agree.
std::string headerFor(std::string_view header, bool withNoexcept) {
  // Removes the word where it directly ends a declaration, so "void f() noexcept;" becomes "void
  // f();" and other uses of it stay.
  std::string text(header);
  if (!withNoexcept) replaceAll(text, " noexcept;", ";");
  return text;
}

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Writes text to stdout; false with errno set if it could not be written.
bool emit(const std::string& text) {
  // fwrite may just fill a buffer, so a full disk or a closed pipe can first show at the flush;
  // both results are checked.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return false;
  return std::fflush(stdout) == 0;
}

// To be called straight after emit fails, before another call can change errno.
int reportWriteError() {
  std::fprintf(stderr, "tris-check: cannot write the verdicts: %s\n", std::strerror(errno));
  return kCannotRun;
}

// In JSON a failed build is still a complete report, with a single failed test worth 0 of 1,
// written to stdout. Otherwise the message goes to stderr and stdout stays empty.
int buildFailed(const std::string& who, const std::string& output, const Options& options,
                const Text& text) {
  if (options.json) {
    const std::string report =
        "{\"score\": 0, \"max_score\": 1, \"output\": " +
        jsonString(fill(text.doesNotBuild, {who}) + "\n" + output) +
        ", \"tests\": [{\"name\": " + jsonString(text.buildCase) +
        ", \"score\": 0, \"max_score\": 1, \"status\": \"failed\", \"output\": " +
        jsonString(output) + "}]}\n";
    if (!emit(report)) return reportWriteError();
  } else {
    std::fprintf(stderr, "tris-check: %s\n%s", fill(text.doesNotBuild, {who}).c_str(),
                 output.c_str());
  }
  return kDoesNotBuild;
}

// The format the harness reads: the table's length and the three arguments, then the values.
// Copying 3 values from A[1] of 3 2 5 1 4 gives "5 1 0 3", then "3 2 5 1 4 " on the next line.
std::string caseInput(const Case& c) {
  std::string in = std::to_string(c.table.size()) + " " + std::to_string(c.first) + " " +
                   std::to_string(c.middle) + " " + std::to_string(c.size) + "\n";
  for (const long v : c.table) {
    in += std::to_string(v);
    in += ' ';
  }
  in += '\n';
  return in;
}

// The language is recognised by the address of text, so callers must pass kFrench itself; a copy
// of it would give English case names.
std::string testName(const Case& c, const Text& text) {
  return std::string(nameOf(c.function)) + std::string(text.colon) + nameOf(c, &text == &kFrench);
}

}  // namespace

// Returns kAllPass only when no case failed or was skipped. Problems with the machine, such as no
// compiler or no room to write, and interrupts give kCannotRun, so that they are not taken for
// faults in the learner's code.
int run(const Options& options, const Text& text) {
  const char* cxxVariable = std::getenv("CXX");
  // An empty CXX counts as unset. The value is used whole as the program's name and is not split
  // into a command and its options.
  const std::string cxx = cxxVariable != nullptr && *cxxVariable != '\0' ? cxxVariable : "c++";
  if (!findProgram(cxx)) {
    std::fprintf(stderr,
                 "tris-check: no C++ compiler found: %s is not on PATH (install g++ or clang, or "
                 "name one in CXX)\n",
                 shown(cxx).c_str());
    return kCannotRun;
  }

  std::vector<Source> sources;
  bool noexceptUsed = false;
  for (const std::string& path : options.sources) {
    std::string error;
    auto t = readFile(path, kSourceLimit, error);
    if (!t) {
      std::fprintf(stderr, "tris-check: %s: cannot read it: %s\n", shown(path).c_str(),
                   error.c_str());
      return kBadUsage;
    }
    // One use of the word in any source turns it on for the headers that all the sources share.
    noexceptUsed = noexceptUsed || t->find("noexcept") != std::string::npos;
    sources.push_back({path, std::move(*t)});
  }

  std::string error;
  std::optional<TempDir> dir = TempDir::make(error);
  if (!dir) {
    std::fprintf(stderr, "tris-check: cannot make a temporary folder: %s\n", error.c_str());
    return kCannotRun;
  }
  const std::string& tmp = dir->path();
  const std::string include = tmp + "/include";
  const std::string trisApi(kApiHeader);
  const std::string trisHeader = headerFor(kTrisHeader, noexceptUsed);
  const std::string utilsHeader = headerFor(kUtilsHeader, noexceptUsed);
  bool made = mkdir(include.c_str(), 0700) == 0 && mkdir((include + "/tris").c_str(), 0700) == 0;
  if (!made) error = include + ": " + std::strerror(errno);
  // The headers are put in both folders so that one -I serves an include of tris.hpp as well as of
  // tris/tris.hpp. Testing made first stops the writing at the first failure and keeps its
  // message.
  for (const std::string& folder : {include, include + "/tris"}) {
    made = made && writeFile(folder + "/api.hpp", trisApi, error) &&
           writeFile(folder + "/tris.hpp", trisHeader, error) &&
           writeFile(folder + "/utils.hpp", utilsHeader, error) &&
           writeFile(folder + "/observer.hpp", kObserverHeader, error);
  }
  made = made && writeFile(tmp + "/harness.cpp", kHarness, error) &&
         writeFile(include + "/value.hpp", standardIncludes(sources) + std::string(kValueHeader),
                   error);
  if (!made) {
    std::fprintf(stderr, "tris-check: cannot write to the temporary folder: %s\n", error.c_str());
    return kCannotRun;
  }

  // Each source and the checking main compiled at once, twice: as they are,
  // and with long standing for the type that tells equal values apart
  // (value.hpp, included ahead of each source). Then each set is linked.
  const std::size_t n = sources.size();
  std::vector<Spawn> compiles;
  // Sized in advance and never grown, because the callbacks below hold pointers to its strings.
  std::vector<std::string> outputs(2 * (n + 1));
  std::vector<std::string> objects;
  for (std::size_t i = 0; i < 2 * (n + 1); ++i) {
    // The first n + 1 jobs are the plain build and the rest the counting one, each with the
    // harness last. With two sources, jobs 0 and 1 are the sources and 2 the harness; 3, 4 and 5
    // are the same again, with k back to 0, 1 and 2.
    const bool counting = i > n;
    const std::size_t k = counting ? i - n - 1 : i;
    Spawn s;
    const std::string object = tmp + "/" + (counting ? "counting-" : "") + std::to_string(k) + ".o";
    if (k < n) {
      // A name that starts with '-' is a file all the same.
      const std::string& path = sources[k].path;
      const std::string file = path.front() == '-' ? "./" + path : path;
      // Defining main as another name lets a source keep its own main beside the harness's. No
      // standard is set, so the compiler's default applies to the learner's code, unlike the
      // harness.
      s.argv = {cxx, "-O0", "-w", "-Dmain=tris_learner_main", "-I", include};
      if (counting) s.argv.insert(s.argv.end(), {"-include", include + "/value.hpp"});
      s.argv.insert(s.argv.end(), {"-c", file, "-o", object});
    } else {
      s.argv = {cxx, "-std=c++17", "-O0", "-w", "-I", include};
      if (counting) s.argv.emplace_back("-DTRIS_INSTRUMENTED");
      s.argv.insert(s.argv.end(), {"-c", tmp + "/harness.cpp", "-o", object});
    }
    objects.push_back(object);
    s.errorsToo = true;
    std::string* out = &outputs[i];
    s.output = [out](std::string_view chunk) {
      // Takes what still fits: with 65000 bytes held, 536 more; once full, nothing. The minimum
      // keeps the unsigned subtraction from wrapping.
      out->append(
          chunk.substr(0, kCompilerOutputLimit - std::min(kCompilerOutputLimit, out->size())));
    };
    compiles.push_back(std::move(s));
  }
  const std::vector<Finished> compiled = runTogether(compiles);
  if (Interrupts::received() != 0) return kCannotRun;
  const auto succeeded = [](const Finished& f) {
    return f.end == Finished::End::Exited && f.code == 0;
  };
  // Looks at the plain build alone. The first failure in the order of the sources is reported,
  // whichever compile ended first.
  for (std::size_t i = 0; i <= n; ++i) {
    if (succeeded(compiled[i])) continue;
    const std::string who = i < n ? sources[i].path : std::string("the checking main");
    if (compiled[i].end == Finished::End::NotStarted) {
      std::fprintf(stderr, "tris-check: cannot run %s: %s\n", shown(cxx).c_str(),
                   std::strerror(compiled[i].error));
      return kCannotRun;
    }
    return buildFailed(shown(who), shortened(outputs[i], tmp, text), options, text);
  }
  // A source may compile with long and not with the type put in its place, so a failure here is
  // not reported as a build error; it leaves the cases of order to be skipped.
  bool counting =
      std::all_of(compiled.begin() + static_cast<long>(n + 1), compiled.end(), succeeded);

  const std::string harness = tmp + "/harness";
  const std::string countingHarness = tmp + "/counting-harness";
  std::vector<Spawn> links(counting ? 2 : 1);
  std::vector<std::string> linkOutputs(links.size());
  for (std::size_t l = 0; l < links.size(); ++l) {
    Spawn& link = links[l];
    // The start of this build's n + 1 objects. The harness, last among them, goes first on the
    // command line and the sources follow.
    const auto set = objects.begin() + static_cast<long>(l * (n + 1));
    link.argv = {cxx, *(set + static_cast<long>(n))};
    link.argv.insert(link.argv.end(), set, set + static_cast<long>(n));
    // With --wrap, the linker sends undefined references to malloc to __wrap_malloc, and likewise
    // for the other three, so the objects linked here must define those names.
    link.argv.insert(link.argv.end(), {"-Wl,--wrap=malloc,--wrap=free,--wrap=calloc,--wrap=realloc",
                                       "-o", l == 0 ? harness : countingHarness});
    link.errorsToo = true;
    std::string* out = &linkOutputs[l];
    link.output = [out](std::string_view chunk) {
      out->append(
          chunk.substr(0, kCompilerOutputLimit - std::min(kCompilerOutputLimit, out->size())));
    };
  }
  const std::vector<Finished> linked = runTogether(links);
  if (Interrupts::received() != 0) return kCannotRun;
  if (!succeeded(linked[0])) {
    std::string why;
    for (const Function f : kFunctions) {
      // The quote before the name and the parenthesis after it make the match exact. The first
      // function in the order of kFunctions is named; if the linker words its message differently,
      // its output is shown without this hint.
      const std::string mark = "undefined reference to `" + std::string(nameOf(f)) + "(";
      if (linkOutputs[0].find(mark) != std::string::npos && why.empty()) {
        why = "  " + fill(text.calledNotDefined, {nameOf(f), signatureOf(f)}) + "\n";
      }
    }
    return buildFailed("", why + shortened(linkOutputs[0], tmp, text), options, text);
  }
  // linked has a second entry only if counting was still true, so the order of the operands
  // matters.
  counting = counting && succeeded(linked[1]);

  Limits limits;
  limits.cpuSeconds = options.seconds;
  // Twice the processor time plus one second, so that a busy machine does not stop a run too soon:
  // 2 seconds of processor time allow 5000 ms. A function that waits without computing is ended by
  // this limit.
  limits.wallMilliseconds = static_cast<int>(options.seconds) * 2000 + 1000;
  const std::string reportFile = tmp + "/report";
  // The functions each build has, and the type of their indexes.
  std::map<Function, std::string> found;
  std::map<Function, std::string> foundCounting;
  {
    std::vector<Spawn> probes(counting ? 2 : 1);
    for (std::size_t p = 0; p < probes.size(); ++p) {
      // Run with "probe", a harness reports the functions it was linked with instead of running a
      // case.
      probes[p].argv = {p == 0 ? harness : countingHarness, "probe"};
      probes[p].report = reportFile + "-probe-" + std::to_string(p);
      probes[p].limits = limits;
    }
    runTogether(probes);
    if (Interrupts::received() != 0) return kCannotRun;
    for (std::size_t p = 0; p < probes.size(); ++p) {
      // A report that cannot be read counts as empty, so the functions of that build are treated
      // as absent.
      const auto said = readFile(probes[p].report, 4096, error).value_or("");
      std::istringstream lines(said);
      std::string tag, name, type;
      while (lines >> tag) {
        if (tag != "P" || !(lines >> name >> type)) continue;
        for (const Function f : kFunctions) {
          // A type of "-" marks a function the build does not have. Names that are not among
          // kFunctions are ignored.
          if (nameOf(f) == name && type != "-") (p == 0 ? found : foundCounting)[f] = type;
        }
      }
    }
  }

  // Must stay unchanged from here on, as mine and the results point into it.
  const std::vector<Case> cases = allCases();
  std::vector<Result> results;
  std::set<Function> failed;
  std::map<Function, std::string> skipped;  // the reason, said once a function
  // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1, and caps
  // the batch at 8 cases.
  const std::size_t together = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);

  for (const Function f : kFunctions) {
    std::vector<const Case*> mine;
    for (const Case& c : cases) {
      if (c.function == f) mine.push_back(&c);
    }
    // The harness could not use the function as declared. If the sources define the name all the
    // same, its signature is at fault and both are shown; otherwise the function is said not to be
    // found. Its cases are all skipped and none is run.
    if (found.count(f) == 0) {
      const auto definition = definitionOf(sources, nameOf(f));
      skipped[f] = definition ? fill(text.badSignature, {nameOf(f), definition->first,
                                                         definition->second, signatureOf(f)})
                              : fill(text.notFound, {nameOf(f)});
      for (const Case* c : mine)
        results.push_back({c, Result::Kind::Skip, skipped[f]});
      continue;
    }
    bool timedOut = false;
    // Each case of plain values in both layouts, the table against a guard
    // page after it and before it (but for the largest tables); a case of
    // order once, built with the counting type; a few processes at once.
    for (std::size_t next = 0; next < mine.size();) {
      // After a time-out the function's remaining cases are skipped one by one, since each could
      // cost the full limit again.
      if (timedOut) {
        results.push_back(
            {mine[next++], Result::Kind::Skip, fill(text.notRunAfterTimeOut, {nameOf(f)})});
        continue;
      }
      if (mine[next]->order && foundCounting.count(f) == 0) {
        results.push_back({mine[next++], Result::Kind::Skip, std::string(text.orderSkipped)});
        continue;
      }
      // The first case alone: a function that never ends is seen on it
      // at the cost of one case.
      std::size_t count = 0;
      const std::size_t most = next == 0 ? 1 : together;
      // A batch stops before a case of order that cannot run, and the next turn of the loop skips
      // it. The tests above have already let mine[next] through, so count is at least 1 and the
      // loop moves on.
      while (count < most && next + count < mine.size() &&
             (!mine[next + count]->order || foundCounting.count(f) != 0))
        ++count;
      std::vector<Answer> answers;
      answers.reserve(count);  // the trace checks hold their traces
      std::vector<std::unique_ptr<TraceCheck>> traces;
      std::vector<Spawn> spawns;
      // Where each case's runs begin in spawns, with the total added at the end: a small plain
      // case followed by one of order gives 0, 2, 3. Case k then has the runs from firstRun[k] up
      // to firstRun[k + 1].
      std::vector<std::size_t> firstRun;
      for (std::size_t k = 0; k < count; ++k) {
        const Case& c = *mine[next + k];
        answers.push_back(libraryAnswer(c));
        // The names are used again by the next batch, which is possible because runTogether has
        // returned by then.
        const std::string input = tmp + "/case-" + std::to_string(k);
        if (!writeFile(input, caseInput(c), error)) {
          std::fprintf(stderr, "tris-check: cannot write to the temporary folder: %s\n",
                       error.c_str());
          return kCannotRun;
        }
        firstRun.push_back(spawns.size());
        for (const char* layout : {"after", "before"}) {
          // A large table adds nothing at its start that a small one does not.
          const bool once = c.order || c.table.size() > kLargestBothWays;
          if (once && std::strcmp(layout, "before") == 0) break;
          Spawn s;
          s.argv = {c.order ? countingHarness : harness, std::string(nameOf(f)), layout};
          s.input = input;
          s.report = reportFile + "-" + std::to_string(spawns.size());
          s.limits = limits;
          // Held by pointer, so that the address the callback keeps stays valid while traces
          // grows. The limit is the expected output plus 65536 bytes, room for a learner's own
          // printing.
          traces.push_back(std::make_unique<TraceCheck>(answers.back().trace,
                                                        answers.back().traceBytes + (64 << 10)));
          TraceCheck* trace = traces.back().get();
          s.output = [trace](std::string_view chunk) { trace->take(chunk); };
          spawns.push_back(std::move(s));
        }
      }
      firstRun.push_back(spawns.size());
      const std::vector<Finished> ends = runTogether(spawns);
      if (Interrupts::received() != 0) return kCannotRun;
      for (std::size_t k = 0; k < count; ++k) {
        const Case& c = *mine[next + k];
        Verdict verdict;
        // Stops at the first layout that fails, so a case gives one message; the second layout is
        // judged only if the first passed.
        for (std::size_t r = firstRun[k]; r < firstRun[k + 1] && verdict.pass; ++r) {
          traces[r]->finish();
          Run run;
          run.finished = ends[r];
          run.before = r > firstRun[k];
          // The report holds the table, its tokens and a copy: a few dozen
          // bytes a value.
          const std::size_t bound = 64 * (c.table.size() + c.size) + 4096;
          // A run that died before writing its report gives an empty one, and judge then decides
          // from that and from how the process ended.
          run.report = readFile(spawns[r].report, bound, error).value_or("");
          verdict = judge(c, answers[k], run, *traces[r], limits, failed, text);
          // A run can use up its time in two ways: stopped by the wall clock, or ended by SIGXCPU,
          // the signal for exceeding the limit on processor time.
          if (ends[r].end == Finished::End::TimedOut ||
              (ends[r].end == Finished::End::Signalled && ends[r].code == SIGXCPU))
            timedOut = true;
        }
        // Done after the case is judged, so judge sees the functions that failed before this case.
        // As callees come first in kFunctions, a fault in fusion is known when the sorts that call
        // it are judged.
        if (!verdict.pass) failed.insert(f);
        results.push_back({&c, verdict.pass ? Result::Kind::Pass : Result::Kind::Fail,
                           std::move(verdict.message)});
      }
      next += count;
    }
  }

  std::size_t passes = 0;
  std::size_t fails = 0;
  for (const Result& r : results) {
    passes += r.kind == Result::Kind::Pass;
    fails += r.kind == Result::Kind::Fail;
  }
  // What neither passed nor failed was skipped, so the three counts add up to the total.
  const std::size_t skips = results.size() - passes - fails;
  const std::string summary =
      fill(text.summary, {std::to_string(results.size()), std::to_string(passes),
                          std::to_string(fails), std::to_string(skips)});
  std::string out;
  if (options.json) {
    out = "{\"score\": " + std::to_string(passes) +
          ", \"max_score\": " + std::to_string(results.size()) +
          ", \"output\": " + jsonString(summary) + ", \"tests\": [";
    for (std::size_t i = 0; i < results.size(); ++i) {
      const Result& r = results[i];
      const bool pass = r.kind == Result::Kind::Pass;
      out += std::string(i == 0 ? "" : ",") + "\n  {\"name\": " + jsonString(testName(*r.c, text)) +
             ", \"score\": " + (pass ? "1" : "0") +
             ", \"max_score\": 1, \"status\": " + (pass ? "\"passed\"" : "\"failed\"") +
             ", \"output\": " +
             jsonString(pass ? std::string(text.pass)
                        : r.kind == Result::Kind::Skip
                            ? std::string(text.skip) + std::string(text.colon) + r.message
                            : r.message) +
             "}";
    }
    out += "\n]}\n";
  } else {
    // The failures first, in the order of the cases; a function skipped is
    // said once, with the number of its cases.
    for (const Result& r : results) {
      if (r.kind == Result::Kind::Fail)
        out += std::string(text.fail) + " " + testName(*r.c, text) + std::string(text.colon) +
               r.message + "\n";
    }
    for (const auto& [f, why] : skipped)
      out += std::string(text.skip) + " " + std::string(nameOf(f)) + std::string(text.colon) + why +
             "\n";
    // The functions skipped as a whole were told just above. What is left are single cases,
    // skipped after a time-out or for want of the counting build.
    for (const Result& r : results) {
      if (r.kind == Result::Kind::Skip && skipped.count(r.c->function) == 0)
        out += std::string(text.skip) + " " + testName(*r.c, text) + std::string(text.colon) +
               r.message + "\n";
    }
    for (const Result& r : results) {
      if (r.kind == Result::Kind::Pass)
        out += std::string(text.pass) + " " + testName(*r.c, text) + "\n";
    }
    out += summary + "\n";
  }
  if (!emit(out)) return reportWriteError();
  // Skipped cases count against success here, just like failed ones.
  return passes == results.size() ? kAllPass : kSomeFail;
}

}  // namespace check
