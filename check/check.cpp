#include "check.hpp"

#include <cstdlib>

#include "build.hpp"
#include "cases.hpp"
#include "process.hpp"
#include "quote.hpp"
#include "report.hpp"
#include "runs.hpp"
#include "sources.hpp"

namespace check {

int run(const Options& options, const Text& text) {
  const char* cxxVariable = std::getenv("CXX");
  const std::string cxx = cxxVariable != nullptr && *cxxVariable != '\0' ? cxxVariable : "c++";
  if (!findProgram(cxx)) {
    return reportStop({kCannotRun,
                       "no C++ compiler found: " + common::shown(cxx) +
                           " is not on PATH (install g++ or clang, or name one in CXX)",
                       ""},
                      options, text);
  }

  std::string error;
  const std::optional<std::vector<Source>> sources = readSources(options.sources, error);
  if (!sources) return reportStop({kBadUsage, error, ""}, options, text);

  std::optional<TempDir> dir = TempDir::make(error);
  if (!dir)
    return reportStop({kCannotRun, "cannot make a temporary folder: " + error, ""}, options, text);
  const std::string& folder = dir->path();
  if (!writeHeaders(folder, *sources, error))
    return reportStop({kCannotRun, "cannot write to the temporary folder: " + error, ""}, options,
                      text);

  Build built;
  Stop stop;
  if (!build(cxx, folder, *sources, text, built, stop)) return reportStop(stop, options, text);

  Limits limits;
  limits.cpuSeconds = options.seconds;
  limits.wallMilliseconds = static_cast<int>(options.seconds) * 2000 + 1000;
  Found found;
  if (!probe(built, folder, limits, found)) return kCannotRun;

  const std::vector<Case> cases = allCases();
  Results results;
  if (!runCases(cases, built, found, *sources, folder, limits, text, results, stop))
    return reportStop(stop, options, text);
  return report(results, options, text);
}

}  // namespace check
