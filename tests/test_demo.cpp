// The demonstration program, run as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "process.hpp"

namespace {

using process::Out;

struct Launch {
  const char* label;
  std::vector<std::string> args;
  bool emptyEnvironment = false;
  bool stdinClosed = false;
  Out out = Out::File;
  long fileSizeLimit = -1;  // RLIMIT_FSIZE, SIGXFSZ at its default action, if not -1
};

process::Result run(const Launch& launch) {
  process::Launch l;
  l.program = TRIS_DEMO_PATH;
  l.args = launch.args;
  l.out = launch.out;
  l.in = launch.stdinClosed ? process::In::Closed : process::In::Empty;
  l.emptyEnvironment = launch.emptyEnvironment;
  l.fileSizeLimit = launch.fileSizeLimit;
  l.fileSizeSignal = true;
  l.errPipe = launch.fileSizeLimit >= 0;  // the error line kept out of the limit
  return process::run(l);
}

std::string expectedTranscript() {
  // Binary mode keeps every byte as stored; a file that cannot be opened yields an empty string
  // here, not an error.
  std::ifstream in(TRIS_EXPECTED_PATH, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Demo, ExpectedFileHoldsTheTwentyNineLines) {
  const std::string expected = expectedTranscript();
  // With the check below, this means 29 complete lines: 29 newlines followed by more text would be
  // an unfinished thirtieth.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 29);
  EXPECT_EQ(expected.back(), '\n');
}

// The transcript is the same byte for byte however the program is started.
TEST(Demo, WritesTheTranscriptAndExitsZero) {
  const Launch launches[] = {
      {"plain", {}},
      {"with arguments", {"--help", "-", "42", ""}},
      {"empty environment", {}, true},
      {"standard input closed", {}, false, true},
      {"through a pipe", {}, false, false, Out::Pipe},
  };
  const std::string expected = expectedTranscript();
  for (const Launch& launch : launches) {
    const process::Result r = run(launch);
    EXPECT_EQ(r.status, 0) << launch.label;
    EXPECT_EQ(r.out, expected) << launch.label;
    EXPECT_EQ(r.err, "") << launch.label;
  }
}

// A transcript that cannot be written is reported by its cause, not passed
// off as success nor ended by a signal: a full device, a closed output, and
// a file-size limit (`ulimit -f`, SIGXFSZ at its default action) at nothing
// or within the transcript, whose first bytes are then all the file holds.
TEST(Demo, ReportsAWriteErrorWithStatusOne) {
  struct Case {
    Launch launch;
    std::string err;
    std::size_t written;  // bytes of the transcript on standard output
  };
  const Case cases[] = {
      {{"full device", {}, false, false, Out::DevFull}, "No space left on device", 0},
      {{"closed", {}, false, false, Out::Closed}, "Bad file descriptor", 0},
      {{"ulimit -f 0", {}, false, false, Out::File, 0}, "File too large", 0},
      {{"a limit of 100 bytes", {}, false, false, Out::File, 100}, "File too large", 100},
  };
  const std::string expected = expectedTranscript();
  for (const Case& c : cases) {
#if defined(TRIS_THREAD_SANITIZED)
    // ThreadSanitizer's runtime writes a file of its own before main, which a
    // file-size limit ends by SIGXFSZ before the program has begun.
    if (c.launch.fileSizeLimit >= 0) {
      std::cout << "[  SKIPPED ] " << c.launch.label
                << ": ThreadSanitizer's runtime cannot start under a file-size limit\n";
      continue;
    }
#endif
    const process::Result r = run(c.launch);
    EXPECT_EQ(r.status, 1) << c.launch.label;
    EXPECT_EQ(r.err, "tris-demo: write error: " + c.err + "\n") << c.launch.label;
    EXPECT_EQ(r.out, expected.substr(0, c.written)) << c.launch.label;
  }
}

}  // namespace
