/*
 * Takes a check from the sources to the verdicts: they are read and vetted, built in a temporary
 * folder with the checking main, probed, run on the cases and reported. The steps depend on that
 * order, and the first that fails ends the run with its status. Most failures go through
 * reportStop; an interrupt seen after the confinement is set up, or a failed probe, returns
 * kCannotRun without it.
 */
#include "check.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "build.hpp"
#include "cases.hpp"
#include "confine.hpp"
#include "process.hpp"
#include "quote.hpp"
#include "report.hpp"
#include "runs.hpp"
#include "sources.hpp"

namespace check {
namespace {

// The compiler that variable names, else fallback.
std::string compiler(const char* variable, const char* fallback) {
  // A variable set to nothing counts as not set.
  const char* named = std::getenv(variable);
  return named != nullptr && *named != '\0' ? named : fallback;
}

}  // namespace

int run(const Options& options, const Text& text) {
  std::string error;
  const std::optional<std::vector<Source>> sources = readSources(options.sources, text, error);
  if (!sources) return reportStop({kBadUsage, error, ""}, options, text);
  for (const Source& s : *sources) {
    // Headers are held to the limit too, and a source of exactly kSourceLimit bytes passes.
    if (s.text.size() > kSourceLimit)
      return reportStop(
          {kBadUsage, fill(text.sourceTooLarge, {common::shown(s.path), "1 MiB"}), ""}, options,
          text);
  }
  const auto has = [&sources](Source::Kind kind) {
    return std::any_of(sources->begin(), sources->end(),
                       [kind](const Source& s) { return s.kind == kind; });
  };
  if (!has(Source::Kind::C) && !has(Source::Kind::Cxx))
    return reportStop({kBadUsage, std::string(text.onlyHeaders), ""}, options, text);

  Compilers compilers{compiler("CXX", "c++"), compiler("CC", "cc")};
  if (!findProgram(compilers.cxx)) {
    return reportStop({kCannotRun, fill(text.noCxxCompiler, {common::shown(compilers.cxx)}), ""},
                      options, text);
  }
  // The C compiler is looked for only when there is a C source, whereas the C++ one is needed even
  // then, for the checking main.
  if (has(Source::Kind::C) && !findProgram(compilers.c)) {
    return reportStop({kCannotRun, fill(text.noCCompiler, {common::shown(compilers.c)}), ""},
                      options, text);
  }

  std::optional<TempDir> dir = TempDir::make(error);
  if (!dir)
    return reportStop(
        {kCannotRun, std::string(text.noTemporaryFolder) + std::string(text.colon) + error, ""},
        options, text);
  const std::string& folder = dir->path();
  const Confinement confined = confinement(folder);
  if (Interrupts::received() != 0) return kCannotRun;
  // Without the full sandbox the run goes on with a warning, unless the options require it; this
  // is settled before anything is built.
  if (confined.kind == Confinement::Kind::Fallback) {
    if (options.requireConfinement)
      return reportStop({kCannotRun, fill(text.sandboxRequired, {confined.missing}), ""}, options,
                        text);
    std::fprintf(stderr, "tris-check: %s\n", fill(text.noSandbox, {confined.missing}).c_str());
  }
  if (!writeFiles(folder, *sources, error))
    return reportStop(
        {kCannotRun, std::string(text.cannotWriteTemporary) + std::string(text.colon) + error, ""},
        options, text);

  Build built;
  Stop stop;
  if (!build(compilers, folder, *sources, text, built, stop))
    return reportStop(stop, options, text);
  // The other user runs the checking main.
  for (const std::string& program : {built.harness, built.countingHarness}) {
    // Mode 0755 lets a user other than the owner read and execute the program. countingHarness is
    // empty when the counting build failed, and is then passed over.
    if (confined.otherUser && !program.empty() && chmod(program.c_str(), 0755) != 0)
      return reportStop({kCannotRun, program + ": " + std::strerror(errno), ""}, options, text);
  }

  Limits limits;
  limits.cpuSeconds = options.seconds;
  // Twice the CPU time and a second more, so that code which sleeps or waits is stopped as well: 2
  // seconds of CPU allow 5000 milliseconds.
  limits.wallMilliseconds = static_cast<int>(options.seconds) * 2000 + 1000;
  Found found;
  if (!probe(built, folder, limits, confined, found)) return kCannotRun;

  std::vector<Case> cases = allCases();
  // The display's cases come last, after those of the functions that earn points.
  for (Case& c : displayCases())
    cases.push_back(std::move(c));
  Results results;
  if (!runCases(cases, built, found, *sources, folder, limits, confined, text, results, stop))
    return reportStop(stop, options, text);
  return report(results, options, text);
}

}  // namespace check
