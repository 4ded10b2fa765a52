/*
 * Builds the complete output of a run as one string in the format the options name, then gives it
 * to writeWhole in a single call, so that stdout is never left with half a result when it is a
 * regular file. report handles runs whose cases have results, reportStop those that ended before
 * that; report itself turns to reportStop when VPL's bounds cannot be read. Both share the small
 * helpers that write numbers, CSV rows and VPL text, and both return the status for the process. A
 * failed write replaces that status with kCannotRun.
 */
#include "report.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "csv.hpp"
#include "json_string.hpp"
#include "quote.hpp"

namespace check {
namespace {

using common::jsonString;

// errno must still be that of the failed write when this is called, which is why writeWhole puts
// it back before it returns false.
int reportWriteError(const Text& text) {
  const std::string line =
      std::string(text.cannotWriteVerdicts) + std::string(text.colon) + std::strerror(errno);
  std::fprintf(stderr, "tris-check: %s\n", line.c_str());
  return kCannotRun;
}

// The language is chosen by the address of text, so a caller must pass kFrench itself: a copy of
// it would give the other language's name.
std::string testName(const Case& c, const Text& text) {
  return std::string(nameOf(c.function)) + std::string(text.colon) + nameOf(c, &text == &kFrench);
}

// A number of points as JSON and VPL write it: four decimals at most, no
// trailing zeros.
std::string points(double v) {
  char digits[64];
  // Four decimals are always printed, so the zeros erased below stop at the point at the latest:
  // 10 gives "10.0000", then "10.", then "10", and 2.50 gives "2.5". A tiny negative value rounds
  // to "-0", which is written as "0".
  std::snprintf(digits, sizeof digits, "%.4f", std::round(v * 1e4) / 1e4);
  std::string s = digits;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

double secondsSince(const Options& options) {
  // options.started must come from the same steady clock, which a change of the system's time does
  // not move.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - options.started).count();
}

// VPL reads its marks wherever a line starts with them: a text of the
// learner's (a trace line, a file's name) is kept from making one.
std::string forVpl(std::string text) {
  for (const char* mark : {"<|--", "--|>", ":=>>"}) {
    // A space after the mark's first character breaks it: ":=>>" becomes ": =>>". The search goes
    // on after that space, and marks are broken wherever they stand, not only at the start of a
    // line.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.insert(at + 1, " ");
      at += 2;
    }
  }
  return text;
}

// VPL's bounds of a grade, from VPL_GRADEMIN and VPL_GRADEMAX (0 and 10
// when unset); false if one is set but not a number.
bool vplBounds(double& low, double& high, std::string& error) {
  // The defaults are set before anything can fail, and each bound is stored as soon as it is read.
  // After a false return both therefore still hold usable numbers, on which reportStop relies.
  low = 0;
  high = 10;
  for (const auto& [name, value] : {std::pair{"VPL_GRADEMIN", &low}, {"VPL_GRADEMAX", &high}}) {
    const char* set = std::getenv(name);
    if (set == nullptr || *set == '\0') continue;
    char* end = nullptr;
    // strtod sets errno only on a range error, so an old value must be cleared first. Text left
    // after the number ("7x"), infinities and NaN are refused too.
    errno = 0;
    const double v = std::strtod(set, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) {
      error = std::string(name) + " is not a number: " + common::shown(set);
      return false;
    }
    *value = v;
  }
  return true;
}

std::string vplGrade(double score, double maximum, double low, double high) {
  // The score is scaled linearly between the bounds: 30 of 100 points with bounds 0 and 10 gives
  // 3. A maximum of 0 gives the low bound instead of a division by zero.
  const double g = maximum > 0 ? low + (high - low) * score / maximum : low;
  return "Grade :=>> " + points(g) + "\n";
}

// A row of the CSV: the learner, the score and the points, each function's
// points, the first failure.
std::string csvRow(const Options& options, double score, const std::map<Function, double>& got,
                   const std::string& firstFailure) {
  std::string learner = options.learner;
  // Without a learner's name, the first source's file name stands in, without its folders; a path
  // with no '/' is taken whole, since npos + 1 is 0.
  if (learner.empty() && !options.sources.empty()) {
    const std::string& first = options.sources.front();
    learner = first.substr(first.rfind('/') + 1);
  }
  std::string row = common::csvCell(learner) + "," + points(score) + "," + points(options.points);
  // The same order as in csvHeader, so that values stay under their columns. A function absent
  // from got is written as 0, which lets reportStop pass an empty map.
  for (const Function f : kFunctions) {
    const auto at = got.find(f);
    row += "," + points(at == got.end() ? 0 : at->second);
  }
  return row + "," + common::csvCell(firstFailure) + std::string(common::kCsvRowEnd);
}

// The first line of a compiler's that says an error, else its first line,
// without the indent they are shown with.
std::string firstErrorOf(const std::string& lines) {
  std::string first;
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(at, end - at);
    // A line of spaces only becomes empty here and is passed over, so the fallback is the first
    // line that says something. The result is empty when there is none.
    line.erase(0, line.find_first_not_of(' '));
    if (line.find("error") != std::string::npos) return line;
    if (first.empty()) first = line;
    at = end + 1;
  }
  return first;
}

}  // namespace

std::string csvHeader() {
  // Columns here and cells in csvRow must be changed together.
  std::string header = "learner,score,max_score";
  for (const Function f : kFunctions)
    header += "," + std::string(nameOf(f));
  return header + ",first failure" + std::string(common::kCsvRowEnd);
}

// The shares add up to 100, so a run in which every weighted function has cases and passes them
// all earns options.points.
double weightOf(Function f) noexcept {
  switch (f) {
    case Function::CopySousTable:
      return 10;
    case Function::Fusion:
      return 30;
    case Function::SousTriFusion:
      return 20;
    case Function::TriFusion:
      return 15;
    case Function::TriInsertion:
      return 25;
    case Function::Affichertab:
      // The display is checked and reported, but earns no points.
      return 0;
  }
  return 0;
}

bool writeWhole(const std::string& text) {
  struct stat st {};
  off_t start = -1;
  if (fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    // In append mode writes go to the end of the file whatever the current offset is, so the size
    // is the start. For a pipe or a terminal start stays -1 and nothing is cut back.
    start = flags >= 0 && (flags & O_APPEND) != 0 ? st.st_size : lseek(STDOUT_FILENO, 0, SEEK_CUR);
  }
  // fwrite may only fill the buffer; a full disk can show up as late as fflush, so both are
  // tested.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  const int error = errno;
  // ftruncate does not move the offset. Without the seek, a later write would leave a hole of zero
  // bytes after the cut. errno is kept around both calls, as they may change it.
  if (start >= 0 && ftruncate(STDOUT_FILENO, start) == 0) lseek(STDOUT_FILENO, start, SEEK_SET);
  errno = error;
  return false;
}

int reportStop(const Stop& stop, const Options& options, const Text& text) {
  if (stop.message.empty()) return stop.status;  // an ending signal came
  std::fprintf(stderr, "tris-check: %s\n%s", stop.message.c_str(), stop.compilerLines.c_str());
  // Any stop but a failed build is named as tris-check's own, and its message is then the one
  // shown rather than compiler lines.
  const bool built = stop.status != kDoesNotBuild;
  const std::string said = stop.message + "\n" + stop.compilerLines;
  const std::string max = points(options.points);
  std::string report;
  switch (options.format) {
    case Format::Text:
      // stderr has already had the message, and the text format adds nothing on stdout.
      return stop.status;
    case Format::Csv: {
      const std::string first = firstErrorOf(stop.compilerLines);
      report = std::string(common::kCsvByteOrderMark) + csvHeader() +
               csvRow(options, 0, {}, stop.message + (built || first.empty() ? "" : " " + first));
      break;
    }
    case Format::Gradescope:
      // A single failed test carries the whole maximum, so the result still has a test to show.
      report =
          "{\"score\": 0, \"max_score\": " + max +
          ", \"execution_time\": " + points(secondsSince(options)) +
          (options.visibility.empty() ? ""
                                      : ", \"visibility\": " + jsonString(options.visibility)) +
          ", \"output\": " + jsonString(said) +
          ", \"tests\": [{\"name\": " + jsonString(built ? "tris-check" : "build") +
          ", \"score\": 0, \"max_score\": " + max + ", \"status\": \"failed\", \"output\": " +
          jsonString(built ? stop.message : stop.compilerLines) + "}]}\n";
      break;
    case Format::PrairieLearn:
      report = "{\"gradable\": false, \"score\": 0, \"message\": " + jsonString(said) +
               ", \"output\": " + jsonString(said) + ", \"tests\": []}\n";
      break;
    case Format::Vpl: {
      double low = 0;
      double high = 10;
      std::string ignored;
      // An error is ignored on purpose: report comes here when the bounds themselves are wrong.
      // With VPL_GRADEMIN 1 and an unreadable VPL_GRADEMAX, low is 1 and high 10, and the grade is
      // 1.
      vplBounds(low, high, ignored);
      report = "<|--\n-" + forVpl(stop.message) + "\n" + forVpl(stop.compilerLines) + "--|>\n" +
               vplGrade(0, 1, low, high);
      break;
    }
  }
  if (!writeWhole(report)) return reportWriteError(text);
  return stop.status;
}

int report(const Results& results, const Options& options, const Text& text) {
  std::size_t passes = 0;
  std::size_t fails = 0;
  std::map<Function, std::size_t> cases;
  std::map<Function, std::size_t> passed;
  for (const Result& r : results.cases) {
    passes += r.kind == Result::Kind::Pass;
    fails += r.kind == Result::Kind::Fail;
    ++cases[r.c->function];
    passed[r.c->function] += r.kind == Result::Kind::Pass;
  }
  // What neither passed nor failed was skipped, so the three numbers always add up to the total.
  const std::size_t skips = results.cases.size() - passes - fails;
  const std::string summary =
      fill(text.summary, {std::to_string(results.cases.size()), std::to_string(passes),
                          std::to_string(fails), std::to_string(skips)});
  // The points of a case: its function's share, split evenly between the
  // function's cases.
  const auto worth = [&](Function f) {
    // Call this only for a function that has cases: for another, cases[f] would insert 0 and
    // divide by it. With 100 points and 12 cases of fusion, each is worth 100 * 30 / 100 / 12 =
    // 2.5.
    return options.points * weightOf(f) / 100 / static_cast<double>(cases[f]);
  };
  double score = 0;
  for (const Result& r : results.cases) {
    if (r.kind == Result::Kind::Pass) score += worth(r.c->function);
  }
  const auto said = [&text](const Result& r) {
    return r.kind == Result::Kind::Pass ? std::string(text.pass)
           : r.kind == Result::Kind::Skip
               ? std::string(text.skip) + std::string(text.colon) + r.message
               : r.message;
  };
  // A skipped case is enough to make the status kSomeFail.
  const int status = passes == results.cases.size() ? kAllPass : kSomeFail;

  std::string out;
  switch (options.format) {
    case Format::Gradescope: {
      // Used twice, for the result as a whole and for each test; empty, it leaves the key out.
      const std::string visibility =
          options.visibility.empty() ? "" : ", \"visibility\": " + jsonString(options.visibility);
      out = "{\"score\": " + points(score) + ", \"max_score\": " + points(options.points) +
            ", \"execution_time\": " + points(secondsSince(options)) + visibility +
            ", \"output\": " + jsonString(summary) + ", \"tests\": [";
      for (std::size_t i = 0; i < results.cases.size(); ++i) {
        const Result& r = results.cases[i];
        const bool pass = r.kind == Result::Kind::Pass;
        const double most = worth(r.c->function);
        // Names are in English whatever language text has, while the output keeps the language of
        // text. A skipped case is written as failed with 0 points.
        out += std::string(i == 0 ? "" : ",") +
               "\n  {\"name\": " + jsonString(testName(*r.c, kEnglish)) +
               ", \"score\": " + points(pass ? most : 0) + ", \"max_score\": " + points(most) +
               ", \"status\": " + (pass ? "\"passed\"" : "\"failed\"") +
               ", \"output\": " + jsonString(said(r)) + visibility + "}";
      }
      out += "\n]}\n";
      break;
    }
    case Format::PrairieLearn: {
      out = "{\"gradable\": true, \"score\": " +
            points(options.points > 0 ? score / options.points : 0) +
            ", \"message\": " + jsonString(summary) + ", \"tests\": [";
      for (std::size_t i = 0; i < results.cases.size(); ++i) {
        const Result& r = results.cases[i];
        const double most = worth(r.c->function);
        out += std::string(i == 0 ? "" : ",") +
               "\n  {\"name\": " + jsonString(testName(*r.c, kEnglish)) +
               ", \"points\": " + points(r.kind == Result::Kind::Pass ? most : 0) +
               ", \"max_points\": " + points(most) + ", \"message\": " + jsonString(said(r)) + "}";
      }
      out += "\n]}\n";
      break;
    }
    case Format::Vpl: {
      double low = 0;
      double high = 10;
      std::string error;
      // The bounds are tested before any block is built, so a bad one gives only reportStop's
      // result, with kBadUsage.
      if (!vplBounds(low, high, error)) return reportStop({kBadUsage, error, ""}, options, text);
      // A block a function: how many of its cases pass, then its failures
      // and skips, as the text shows them.
      std::vector<Function> functions(std::begin(kFunctions), std::end(kFunctions));
      functions.push_back(Function::Affichertab);
      for (const Function f : functions) {
        // Besides sparing an empty block, this keeps worth below from dividing by zero.
        if (cases[f] == 0) continue;
        out += "<|--\n-" +
               fill(text.functionSummary,
                    {nameOf(f), std::to_string(passed[f]), std::to_string(cases[f]),
                     points(worth(f) * static_cast<double>(passed[f])),
                     points(options.points * weightOf(f) / 100)}) +
               "\n";
        const auto skipped = results.skipped.find(f);
        if (skipped != results.skipped.end())
          out += forVpl(std::string(text.skip) + " " + std::string(nameOf(f)) +
                        std::string(text.colon) + skipped->second) +
                 "\n";
        for (const Result& r : results.cases) {
          if (r.c->function != f || r.kind == Result::Kind::Pass) continue;
          // The block has already said why the whole function was skipped, so its cases do not
          // repeat it.
          if (r.kind == Result::Kind::Skip && skipped != results.skipped.end()) continue;
          out += forVpl(std::string(r.kind == Result::Kind::Fail ? text.fail : text.skip) + " " +
                        testName(*r.c, text) + std::string(text.colon) + r.message) +
                 "\n";
        }
        out += "--|>\n";
      }
      // The marks of this line and the grade are meant for VPL, so only the summary between them
      // goes through forVpl.
      out += "Comment :=>> " + forVpl(summary) + "\n" + vplGrade(score, options.points, low, high);
      break;
    }
    case Format::Csv: {
      std::map<Function, double> got;
      std::string firstFailure;
      for (const Result& r : results.cases) {
        if (r.kind == Result::Kind::Pass) got[r.c->function] += worth(r.c->function);
      }
      // As the text's first line: a failure, else a skip.
      for (const Result::Kind kind : {Result::Kind::Fail, Result::Kind::Skip}) {
        for (const Result& r : results.cases) {
          // The failures are gone through before the skips, and the first text found stays: a skip
          // is named only when nothing failed.
          if (r.kind != kind || !firstFailure.empty()) continue;
          const auto skipped = results.skipped.find(r.c->function);
          firstFailure =
              kind == Result::Kind::Skip && skipped != results.skipped.end()
                  ? std::string(nameOf(r.c->function)) + std::string(text.colon) + skipped->second
                  : testName(*r.c, text) + std::string(text.colon) + r.message;
        }
      }
      out = std::string(common::kCsvByteOrderMark) + csvHeader() +
            csvRow(options, score, got, firstFailure);
      break;
    }
    case Format::Text:
      // The failures first, in the order of the cases; a function skipped
      // is said once, with the number of its cases.
      for (const Result& r : results.cases) {
        if (r.kind == Result::Kind::Fail)
          out += std::string(text.fail) + " " + testName(*r.c, text) + std::string(text.colon) +
                 r.message + "\n";
      }
      // These come in the order of Function's values, as the map is sorted by its key.
      for (const auto& [f, why] : results.skipped)
        out += std::string(text.skip) + " " + std::string(nameOf(f)) + std::string(text.colon) +
               why + "\n";
      for (const Result& r : results.cases) {
        if (r.kind == Result::Kind::Skip && results.skipped.count(r.c->function) == 0)
          out += std::string(text.skip) + " " + testName(*r.c, text) + std::string(text.colon) +
                 r.message + "\n";
      }
      for (const Result& r : results.cases) {
        if (r.kind == Result::Kind::Pass)
          out += std::string(text.pass) + " " + testName(*r.c, text) + "\n";
      }
      out += summary + "\n";
      break;
  }
  if (!writeWhole(out)) return reportWriteError(text);
  return status;
}

}  // namespace check
