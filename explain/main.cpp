// tris-explain: shows how the library's sorts sort a table given by the user,
// as a tree of their steps, as the demonstration's trace, as a picture, as
// JSON Lines or as a step-through page.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli.hpp"
#include "output.hpp"

namespace {

void report(const std::string& message) {
  std::fprintf(stderr, "tris-explain: %s\n", message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  explain::Request request;
  std::string message;
  int status = explain::readCommandLine(argc, argv, request, message);
  if (status == explain::kGoOn) status = explain::readInput(request, STDIN_FILENO, message);
  if (status != explain::kGoOn && status != 0) {
    report(message);
    return status;
  }

  // Nothing is written before all the input is read and checked.
  explain::Output out;
  if (status == explain::kGoOn && request.toFile && !out.open(request.output, message)) {
    report(message);
    return explain::kStatusOutput;
  }
  if (status == 0) {
    std::fputs(request.text.c_str(), stdout);
  } else {
    explain::explainSort(request);
  }
  if (!out.commit(message)) {
    report(message);
    return explain::kStatusOutput;
  }
  return 0;
}
