// tris-check's run: the learner's sources built against the checking main,
// run on every case, and the verdicts written.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "text.hpp"

namespace check {

// The statuses tris-check ends with.
enum Status : int {
  kAllPass = 0,
  kSomeFail = 1,
  kDoesNotBuild = 2,
  kBadUsage = 3,   // a bad command line, or a source that cannot be read
  kCannotRun = 4,  // no compiler, no temporary folder, a compiler stopped by a limit, no
                   // sandbox under --confine=require, or a failed write
};

// The results' format: the text, or what a grading platform reads.
enum class Format { Text, Gradescope, PrairieLearn, Vpl, Csv };

struct Options {
  std::vector<std::string> sources;
  Format format = Format::Text;
  double points = 100;     // shared between the functions, by weightOf
  std::string visibility;  // Gradescope's, for every test; empty: not said
  std::string learner;     // the CSV's learner; empty: the first source's name
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  unsigned seconds = 2;             // of CPU time a case, for the learner's code
  bool requireConfinement = false;  // refuse to run the code without the sandbox
};

// Checks the sources, writing the verdicts to stdout and what stops the
// checks to stderr.
int run(const Options& options, const Text& text);

}  // namespace check
