// The demonstration program, run as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "process.hpp"

namespace {

using process::Out;

// Runs the demonstration in a child process under several starting conditions and compares its
// exit status and output streams with fixed expectations. Each test describes a start as a Launch,
// which run() translates into the process helper's own launch description. Successful runs are
// compared with the transcript file, failing ones with an exact error line.
struct Launch {
  const char* label;
  std::vector<std::string> args;
  // The tests fill these fields by position, so reordering them would silently change what a
  // launch means: {"closed", {}, false, false, Out::Closed} relies on output coming fifth.
  bool emptyEnvironment = false;
  bool stdinClosed = false;
  Out out = Out::File;
};

process::Result run(const Launch& launch) {
  process::Launch l;
  l.program = TRIS_DEMO_PATH;
  l.args = launch.args;
  l.out = launch.out;
  l.in = launch.stdinClosed ? process::In::Closed : process::In::Empty;
  l.emptyEnvironment = launch.emptyEnvironment;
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

// A transcript that cannot be written is reported, not passed off as success.
TEST(Demo, ReportsAWriteErrorWithStatusOne) {
  const process::Result full = run({"full device", {}, false, false, Out::DevFull});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "tris-demo: write error: No space left on device\n");

  const process::Result closed = run({"closed", {}, false, false, Out::Closed});
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, "tris-demo: write error: Bad file descriptor\n");
}

}  // namespace
