// The learner's sources built against the checking main, in tris-check's
// temporary folder: the library's headers and the checking main written
// there, each source compiled twice (as it is, and with long standing for
// the type that tells equal values apart), then each set linked.
#pragma once

#include <string>
#include <vector>

#include "sources.hpp"
#include "text.hpp"

namespace check {

// What ends a check before its cases run: a status of check.hpp's, its
// line (without the program's name; empty once an ending signal came) and,
// when the sources do not build, the compiler's first lines.
struct Stop {
  int status = 0;
  std::string message;
  std::string compilerLines;
};

struct Build {
  std::string harness;          // the sources as they are
  std::string countingHarness;  // built with the counting type; empty if they do not build so
  std::string countingError;    // then the first error line of that build, as it may be shown
};

// The compilers: of C++, for the checking main, the C++ sources and the
// counting build of C ones; of C, for the C sources as they are.
struct Compilers {
  std::string cxx;
  std::string c;
};

// Writes into folder what the builds take: the headers a learner's source
// may include, the checking main with the signatures of the C sources'
// functions, and each source and the headers beside it as the counting
// build takes them; false with the reason in error.
bool writeFiles(const std::string& folder, const std::vector<Source>& sources, std::string& error);

// Compiles and links the sources and the checking main, in folder; false
// with the reason in stop.
bool build(const Compilers& compilers, const std::string& folder,
           const std::vector<Source>& sources, const Text& text, Build& built, Stop& stop);

}  // namespace check
