// The learner's functions run: a probe of the functions each build has,
// then every case, a process a run, each judged against the library's
// answer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "build.hpp"
#include "cases.hpp"
#include "confine.hpp"
#include "process.hpp"
#include "text.hpp"

namespace check {

// The functions each build has, and the type of their indexes.
struct Found {
  std::map<Function, std::string> plain;
  std::map<Function, std::string> counting;
};

// One case's result, as the report shows it.
struct Result {
  const Case* c;
  enum class Kind { Pass, Fail, Skip } kind;
  std::string message;
};

struct Results {
  std::vector<Result> cases;                // in the order of the cases
  std::map<Function, std::string> skipped;  // a function skipped whole, and why
};

// What the probe of each build found; false once an ending signal came.
bool probe(const Build& built, const std::string& folder, const Limits& limits,
           const Confinement& confined, Found& found);

// Runs the cases on the functions found, in folder, kRunsAtOnce processes
// at a time, each confined; false with the reason in stop.
bool runCases(const std::vector<Case>& cases, const Build& built, const Found& found,
              const std::vector<Source>& sources, const std::string& folder, const Limits& limits,
              const Confinement& confined, const Text& text, Results& results, Stop& stop);

}  // namespace check
