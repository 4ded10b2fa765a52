#include "report.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "json_string.hpp"

namespace check {
namespace {

using common::jsonString;

// Writes text to stdout; false with errno set if it could not be written.
bool emit(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return false;
  return std::fflush(stdout) == 0;
}

int reportWriteError() {
  std::fprintf(stderr, "tris-check: cannot write the verdicts: %s\n", std::strerror(errno));
  return kCannotRun;
}

std::string testName(const Case& c, const Text& text) {
  return std::string(nameOf(c.function)) + std::string(text.colon) + nameOf(c, &text == &kFrench);
}

}  // namespace

int reportStop(const Stop& stop, const Options& options, const Text& text) {
  if (stop.status == kDoesNotBuild && options.json) {
    const std::string report =
        "{\"score\": 0, \"max_score\": 1, \"output\": " +
        jsonString(stop.message + "\n" + stop.compilerLines) +
        ", \"tests\": [{\"name\": " + jsonString(text.buildCase) +
        ", \"score\": 0, \"max_score\": 1, \"status\": \"failed\", \"output\": " +
        jsonString(stop.compilerLines) + "}]}\n";
    if (!emit(report)) return reportWriteError();
  } else if (!stop.message.empty()) {
    std::fprintf(stderr, "tris-check: %s\n%s", stop.message.c_str(), stop.compilerLines.c_str());
  }
  return stop.status;
}

int report(const Results& results, const Options& options, const Text& text) {
  std::size_t passes = 0;
  std::size_t fails = 0;
  for (const Result& r : results.cases) {
    passes += r.kind == Result::Kind::Pass;
    fails += r.kind == Result::Kind::Fail;
  }
  const std::size_t skips = results.cases.size() - passes - fails;
  const std::string summary =
      fill(text.summary, {std::to_string(results.cases.size()), std::to_string(passes),
                          std::to_string(fails), std::to_string(skips)});
  std::string out;
  if (options.json) {
    out = "{\"score\": " + std::to_string(passes) +
          ", \"max_score\": " + std::to_string(results.cases.size()) +
          ", \"output\": " + jsonString(summary) + ", \"tests\": [";
    for (std::size_t i = 0; i < results.cases.size(); ++i) {
      const Result& r = results.cases[i];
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
    for (const Result& r : results.cases) {
      if (r.kind == Result::Kind::Fail)
        out += std::string(text.fail) + " " + testName(*r.c, text) + std::string(text.colon) +
               r.message + "\n";
    }
    for (const auto& [f, why] : results.skipped)
      out += std::string(text.skip) + " " + std::string(nameOf(f)) + std::string(text.colon) + why +
             "\n";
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
  }
  if (!emit(out)) return reportWriteError();
  return passes == results.cases.size() ? kAllPass : kSomeFail;
}

}  // namespace check
