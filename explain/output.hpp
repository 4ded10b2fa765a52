// Where tris-explain writes: its standard output as it is, a file that
// replaces its target only once complete, or a device or a FIFO as it is.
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

  // Sends stdout to path; without a call, stdout stays as it is.
  // - The very file that stdout is already open on for writing, by whatever
  //   path (its name, another link to it, /dev/stdout, /proc/self/fd/1), is
  //   written through stdout as it is, as if path were not given: appended
  //   to if stdout was opened for append, else written from stdout's
  //   offset, with no temporary file. A write that fails then leaves what
  //   was written before it, as on stdout. The same goes for the file of
  //   stderr (/dev/stderr), or of any other descriptor below 1024 but stdin
  //   that the program was started with open for writing (3>> log with
  //   /dev/fd/3): stdout becomes a copy of that descriptor.
  // - A regular file (or a path that does not exist yet) is written as a
  //   temporary file beside it, with the mode the target has or would get,
  //   that replaces it at the commit. A symbolic link is followed, also one
  //   whose target does not exist yet, and stays. A file that no name leads
  //   to any more (a deleted file reached through /proc/self/fd) is refused:
  //   it has no name to replace.
  // - Anything else, such as a character device or a FIFO, is opened and
  //   written directly.
  // Until the commit, every signal whose default action ends the program
  // and that can be caught (SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM,
  // SIGTERM, SIGUSR1, SIGUSR2, SIGPOLL, SIGVTALRM, SIGPROF, SIGXCPU,
  // SIGPWR, SIGSTKFLT and the real-time signals) removes the temporary file
  // and then ends the program as it would have; one that the program was
  // started with ignored stays ignored. The faults (SIGSEGV, SIGBUS, SIGFPE,
  // SIGILL, SIGABRT, SIGTRAP, SIGSYS) are left as they are. Fails (status 1)
  // if the file cannot be created or opened.
  Result open(const std::string& path);

  // From here to the commit, stdout is a stream onto descriptor 1 that
  // ends at the first write that fails: nothing more is written, and the
  // failure's cause is kept for the commit to report. The library's own
  // trace goes through it too. From here on SIGXFSZ is ignored, for good:
  // a write past a file-size limit fails with EFBIG ("File too large") and
  // is reported as any other. Throws std::bad_alloc if the stream cannot be
  // made.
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
