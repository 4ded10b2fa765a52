// Where tris-explain writes: its standard output as it is, or a file that
// replaces its target only once complete.
#pragma once

#include <string>

#include "result.hpp"

namespace explain {

// One Output at a time holds a temporary file.
class Output {
 public:
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  // Removes the temporary file of an output that was not committed.
  ~Output();

  // Sends stdout to path; without a call, stdout stays as it is. A regular
  // file (or a path that does not exist yet) is written as a temporary file
  // beside it, with the mode the target has or would get; anything else, such
  // as a device or a pipe, is written directly. A symbolic link is followed,
  // also one whose target does not exist yet, and stays. Until the commit,
  // SIGHUP, SIGINT, SIGPIPE and SIGTERM remove the temporary file before
  // they end the program. Fails (status 1) if the file cannot be created.
  Result open(const std::string& path);

  // Hands over everything written to stdout: flushes it and, for a file,
  // syncs it and renames it over its target. Fails (status 1) if any write
  // failed; the target is then left as it was.
  Result commit();

 private:
  std::string target_;    // the path as given
  std::string replaced_;  // the file the temporary one replaces
  bool temporary_ = false;
};

}  // namespace explain
