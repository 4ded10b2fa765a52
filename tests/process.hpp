// Runs a program as a separate process, with chosen arguments, standard input
// and standard output, and collects its status and both output streams.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace process {

// File: a temporary file, read back; Pipe: a pipe, read to its end;
// BrokenPipe: a pipe whose reader is gone.
enum class Out { File, Pipe, BrokenPipe, DevFull, DevNull, Closed };
// Empty: /dev/null; Text: the given text; File: the file named by input.
enum class In { Empty, Text, File, Closed };

struct Launch {
  std::string program;
  std::vector<std::string> args;
  Out out = Out::File;
  In in = In::Empty;
  std::string input;  // standard input, with In::Text, or its file, with In::File
  bool emptyEnvironment = false;
  std::string workDir;          // where the program runs, if not here
  long fileSizeLimit = -1;      // RLIMIT_FSIZE for the program, in bytes, if not -1
  bool fileSizeSignal = false;  // with it, SIGXFSZ at its default action, as shells leave it
  bool errPipe = false;         // standard error a pipe, beyond the file-size limit
  bool ignoreSigpipe = false;   // started with SIGPIPE ignored, as some shells do
  std::vector<std::string> environment;  // NAME=value, added to the environment
  std::function<void(pid_t)> meanwhile;  // called with the program's pid once it runs
};

struct Result {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
  long maxRssKiB = 0;  // the program's peak resident memory
};

inline std::string readAll(int fd) {
  std::string text;
  char chunk[65536];
  ssize_t got;
  lseek(fd, 0, SEEK_SET);
  while ((got = read(fd, chunk, sizeof chunk)) > 0)
    text.append(chunk, static_cast<std::size_t>(got));
  return text;
}

// A descriptor of an unnamed temporary file, or -1.
inline int tempFile() {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return -1;
  const int fd = dup(fileno(f));
  std::fclose(f);
  return fd;
}

inline Result run(const Launch& launch) {
  Result result;
  int errPipeFds[2] = {-1, -1};
  if (launch.errPipe && pipe(errPipeFds) != 0) return result;
  const int errFd = launch.errPipe ? errPipeFds[1] : tempFile();
  int inFd = -1;
  if (launch.in == In::Text) {
    inFd = tempFile();
    std::size_t done = 0;
    while (done < launch.input.size()) {
      const ssize_t put = write(inFd, launch.input.data() + done, launch.input.size() - done);
      if (put <= 0) return result;
      done += static_cast<std::size_t>(put);
    }
    lseek(inFd, 0, SEEK_SET);
  } else if (launch.in == In::File) {
    inFd = open(launch.input.c_str(), O_RDONLY);
  } else if (launch.in == In::Empty) {
    inFd = open("/dev/null", O_RDONLY);
  }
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
    case Out::BrokenPipe:
      if (pipe(pipeFds) != 0) return result;
      close(pipeFds[0]);
      pipeFds[0] = -1;
      outFd = pipeFds[1];
      break;
    case Out::DevFull:
      outFd = open("/dev/full", O_WRONLY);
      break;
    case Out::DevNull:
      outFd = open("/dev/null", O_WRONLY);
      break;
    case Out::Closed:
      break;
  }

  std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
  for (const std::string& a : launch.args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (!launch.emptyEnvironment) {
    for (char** e = environ; *e != nullptr; ++e)
      envp.push_back(*e);
  }
  for (const std::string& e : launch.environment)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, launch.ignoreSigpipe ? SIG_IGN : SIG_DFL);
    dup2(errFd, STDERR_FILENO);
    if (launch.out == Out::Closed) {
      close(STDOUT_FILENO);
    } else {
      dup2(outFd, STDOUT_FILENO);
    }
    if (launch.in == In::Closed) {
      close(STDIN_FILENO);
    } else {
      dup2(inFd, STDIN_FILENO);
    }
    if (pipeFds[0] >= 0) close(pipeFds[0]);
    if (errPipeFds[0] >= 0) close(errPipeFds[0]);
    if (!launch.workDir.empty() && chdir(launch.workDir.c_str()) != 0) _exit(126);
    if (launch.fileSizeLimit >= 0) {
      // A write past the limit then fails with EFBIG, unless the program is
      // to meet the signal a shell's `ulimit -f` leaves it to.
      signal(SIGXFSZ, launch.fileSizeSignal ? SIG_DFL : SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit),
                         static_cast<rlim_t>(launch.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (launch.errPipe) close(errPipeFds[1]);
  if (launch.out == Out::Pipe) {
    close(pipeFds[1]);
    char chunk[65536];
    ssize_t got;
    while ((got = read(pipeFds[0], chunk, sizeof chunk)) > 0) {
      result.out.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
  }
  if (launch.out == Out::BrokenPipe) close(pipeFds[1]);
  if (launch.meanwhile) launch.meanwhile(pid);
  int wstatus = 0;
  rusage usage{};
  wait4(pid, &wstatus, 0, &usage);
  result.maxRssKiB = usage.ru_maxrss;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  if (launch.out == Out::File) result.out = readAll(outFd);
  if (outFd >= 0 && launch.out != Out::Pipe && launch.out != Out::BrokenPipe) close(outFd);
  if (inFd >= 0) close(inFd);
  result.err = readAll(launch.errPipe ? errPipeFds[0] : errFd);
  close(launch.errPipe ? errPipeFds[0] : errFd);
  return result;
}

}  // namespace process
