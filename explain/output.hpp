// Where tris-explain writes: its standard output as it is, or a file that
// replaces its target only once complete.
#pragma once

#include <string>

namespace explain {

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
  // and stays. False, with why in message,
  // if it cannot be created.
  bool open(const std::string& path, std::string& message);

  // Hands over everything written to stdout: flushes it and, for a file,
  // syncs it and renames it over its target. False, with why in message, if
  // any write failed; the target is then left as it was.
  bool commit(std::string& message);

 private:
  std::string target_;    // the path as given
  std::string replaced_;  // the file the temporary one replaces
  std::string temporary_;
};

}  // namespace explain
