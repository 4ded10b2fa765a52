// The demonstration program, run as a separate process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Out { File, Pipe, DevFull, Closed };

struct Launch {
  const char* label;
  std::vector<std::string> args;
  bool emptyEnvironment = false;
  bool stdinClosed = false;
  Out out = Out::File;
};

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readAll(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t got;
  lseek(fd, 0, SEEK_SET);
  while ((got = read(fd, chunk, sizeof chunk)) > 0)
    text.append(chunk, static_cast<std::size_t>(got));
  return text;
}

int tempFile() {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return -1;
  const int fd = dup(fileno(f));
  std::fclose(f);
  return fd;
}

Result run(const Launch& launch) {
  Result result;
  const int errFd = tempFile();
  int outFd = -1;
  int pipeFds[2] = {-1, -1};
  switch (launch.out) {
    case Out::File:
      outFd = tempFile();
      break;
    case Out::Pipe:
      if (pipe(pipeFds) != 0) return result;
      outFd = pipeFds[1];
      break;
    case Out::DevFull:
      outFd = open("/dev/full", O_WRONLY);
      break;
    case Out::Closed:
      break;
  }

  std::vector<char*> argv{const_cast<char*>(TRIS_DEMO_PATH)};
  for (const std::string& a : launch.args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  char* noEnvironment[] = {nullptr};

  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(errFd, STDERR_FILENO);
    if (launch.out == Out::Closed) {
      close(STDOUT_FILENO);
    } else {
      dup2(outFd, STDOUT_FILENO);
    }
    if (launch.stdinClosed) close(STDIN_FILENO);
    if (pipeFds[0] >= 0) close(pipeFds[0]);
    execve(argv[0], argv.data(), launch.emptyEnvironment ? noEnvironment : environ);
    _exit(127);
  }
  if (launch.out == Out::Pipe) {
    close(pipeFds[1]);
    char chunk[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], chunk, sizeof chunk)) > 0) {
      result.out.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  if (launch.out == Out::File) result.out = readAll(outFd);
  if (outFd >= 0 && launch.out != Out::Pipe) close(outFd);
  result.err = readAll(errFd);
  close(errFd);
  return result;
}

std::string expectedTranscript() {
  std::ifstream in(TRIS_EXPECTED_PATH, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Demo, ExpectedFileHoldsTheTwentyNineLines) {
  const std::string expected = expectedTranscript();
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
    const Result r = run(launch);
    EXPECT_EQ(r.status, 0) << launch.label;
    EXPECT_EQ(r.out, expected) << launch.label;
    EXPECT_EQ(r.err, "") << launch.label;
  }
}

// A transcript that cannot be written is reported, not passed off as success.
TEST(Demo, ReportsAWriteErrorWithStatusOne) {
  const Result full = run({"full device", {}, false, false, Out::DevFull});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "tris-demo: write error: No space left on device\n");

  const Result closed = run({"closed", {}, false, false, Out::Closed});
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, "tris-demo: write error: Bad file descriptor\n");
}

}  // namespace
