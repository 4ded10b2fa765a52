// tris-explain: shows how the library's sorts sort a table given by the user,
// as a tree of their steps, as the demonstration's trace, as a picture, as
// JSON Lines or as a step-through page.
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

#include "cli.hpp"
#include "output.hpp"

namespace {

int fail(const explain::Result& result) {
  std::fprintf(stderr, "tris-explain: %s\n", result.message().c_str());
  return result.status();
}

int run(int argc, char** argv) {
  explain::Request request;
  explain::Result result = explain::readCommandLine(argc, argv, request);
  if (result.ok() && request.text.empty()) result = explain::readInput(request, STDIN_FILENO);
  if (!result.ok()) return fail(result);

  // Nothing is written before all the input is read and checked.
  explain::Output out;
  if (request.toFile && request.text.empty()) {
    result = out.open(request.output);
    if (!result.ok()) return fail(result);
  }
  if (!request.text.empty()) {
    std::fputs(request.text.c_str(), stdout);
  } else {
    explain::explainSort(request);
  }
  result = out.commit();
  return result.ok() ? 0 : fail(result);
}

}  // namespace

// Memory that runs out anywhere is one error line, written without taking
// more, and a file being written is removed as the run unwinds.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("tris-explain: memory exhausted\n", stderr);
    return explain::kStatusOutput;
  }
}
