// Where tris-explain writes: its standard output as it is, or a file that
// replaces its target only once complete.
#pragma once

#include <cstdio>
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

  // From here to the commit, stdout is a stream onto descriptor 1 that
  // ends at the first write that fails: nothing more is written, and the
  // failure's cause is kept for the commit to report. The library's own
  // trace goes through it too. Throws std::bad_alloc if the stream cannot
  // be made.
  void begin();

  // Hands over everything written to stdout: flushes it and, for a file,
  // syncs it and renames it over its target. Fails (status 1) if any write
  // failed, naming the first failure's cause; the target is then left as it
  // was. stdout is the process's own again.
  Result commit();

 private:
  // Gives stdout back, the stream of begin() flushed and closed; the cause
  // of the first failed write, or 0.
  int end();

  std::string target_;    // the path as given
  std::string replaced_;  // the file the temporary one replaces
  bool temporary_ = false;
  std::FILE* standard_ = nullptr;  // the process's stdout, while begin()'s stream stands in
  int failed_ = 0;                 // the errno of the first failed write
  char buffer_[65536] = {};
};

}  // namespace explain
