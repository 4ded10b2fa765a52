/*
 * Runs programs under limits and passes their output on, with a few file helpers beside that.
 * runTogether() starts the given programs, then loops on one ppoll that serves their pipes, their
 * deadlines and the ending signals. start() forks, becomeProgram() prepares the child up to exec,
 * and reap() records how a started child ended. Clean interruption depends on an Interrupts object
 * made beforehand: it keeps the signals blocked until ppoll, and gReceived then tells the loop to
 * kill what still runs.
 */
#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace check {
namespace {

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t endingSignals() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kEnding)
    sigaddset(&set, s);
  return set;
}

// The signal received: written by the handler, which runs only inside
// ppoll, the one place where the signals are let in.
volatile std::sig_atomic_t gReceived = 0;

// Keeps the first signal, which is the one endByIt() will die by.
extern "C" void onEnding(int signal) {
  if (gReceived == 0) gReceived = signal;
}

// A descriptor, closed when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) noexcept : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const noexcept { return fd_; }
  void reset() noexcept {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// What a started program needs until it ends.
struct Child {
  pid_t pid = -1;
  Fd out;
  // True once the child is reaped or could not be started. Its pid must not be used after that, as
  // the number may be given to another process.
  bool done = false;
  Finished finished;
};

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeProgram(const Spawn& spawn, char* const* argv, int in, int out, int report,
                                int devNull) {
  // A group of its own lets kill(-pid) reach the processes the program starts in turn.
  setpgid(0, 0);
  // The mask blocked by Interrupts would survive exec, and the program could then not be
  // interrupted. The default actions are put back before the unblocking, so that no signal runs
  // the parent's handler in the child.
  const sigset_t none = [] {
    sigset_t set;
    sigemptyset(&set);
    return set;
  }();
  for (const int s : kEnding)
    std::signal(s, SIG_DFL);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
      dup2(spawn.errorsToo ? out : devNull, STDERR_FILENO) < 0)
    _exit(126);
  if (report >= 0 && dup2(report, 3) < 0) _exit(126);
  if (spawn.limits) {
    const Limits& l = *spawn.limits;
    const auto limit = [](int resource, rlim_t soft, rlim_t hard) {
      const rlimit r{soft, hard};
      setrlimit(resource, &r);
    };
    // With 2 seconds, SIGXCPU comes at 2 and SIGKILL at 3, for a program that catches the first.
    limit(RLIMIT_CPU, l.cpuSeconds, l.cpuSeconds + 1);
    limit(RLIMIT_AS, l.addressBytes, l.addressBytes);
    limit(RLIMIT_FSIZE, l.fileBytes, l.fileBytes);
    limit(RLIMIT_STACK, l.stackBytes, l.stackBytes);
    limit(RLIMIT_CORE, 0, 0);
  }
  execvp(argv[0], argv);
  // Reached only if exec failed. _exit leaves alone the buffered output and exit handlers that
  // fork copied from the parent.
  _exit(127);
}

void start(const Spawn& spawn, Child& child, int devNull) {
  const int in = spawn.input.empty() ? devNull : open(spawn.input.c_str(), O_RDONLY | O_CLOEXEC);
  // devNull belongs to runTogether() and is shared, so this owner stays empty when it is the
  // input.
  Fd inFd(in == devNull ? -1 : in);
  Fd reportFd;
  if (!spawn.report.empty()) {
    reportFd = Fd(open(spawn.report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  }
  int ends[2];
  if (in < 0 || (!spawn.report.empty() && reportFd.get() < 0) || pipe2(ends, O_CLOEXEC) != 0) {
    child.done = true;
    child.finished.error = errno;
    return;
  }
  Fd readEnd(ends[0]);
  // Closed in the parent on return: while it stayed open here, the read end would not reach its
  // end of file.
  Fd writeEnd(ends[1]);
  std::vector<char*> argv;
  for (const std::string& a : spawn.argv)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) becomeProgram(spawn, argv.data(), in, writeEnd.get(), reportFd.get(), devNull);
  if (pid < 0) {
    child.done = true;
    child.finished.error = errno;
    return;
  }
  // Also here, so that a kill of the group finds it however soon it comes.
  setpgid(pid, pid);
  child.pid = pid;
  child.out = std::move(readEnd);
}

// Collects the child's end, waiting for it if block; false if it has not
// ended and block is false. forced is how it ends when tris-check killed it.
bool reap(Child& child, Finished::End forced, bool block = true) {
  int status = 0;
  pid_t got;
  while ((got = waitpid(child.pid, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == 0) return false;
  child.done = true;
  if (got < 0) {
    child.finished.end = Finished::End::NotStarted;
    child.finished.error = errno;
  } else if (forced != Finished::End::Exited) {
    // The caller has sent SIGKILL, so its reason stands even if the program managed to exit just
    // before; code is then 0.
    child.finished.end = forced;
    child.finished.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  } else if (WIFEXITED(status)) {
    child.finished.end = Finished::End::Exited;
    child.finished.code = WEXITSTATUS(status);
  } else {
    child.finished.end = Finished::End::Signalled;
    child.finished.code = WTERMSIG(status);
  }
  return true;
}

}  // namespace

Interrupts::Interrupts() noexcept {
  const sigset_t set = endingSignals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
  for (const int s : kEnding) {
    struct sigaction now {};
    // A signal ignored when tris-check started stays ignored.
    if (sigaction(s, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction with {};
    with.sa_handler = onEnding;
    with.sa_mask = set;
    sigaction(s, &with, nullptr);
  }
}

Interrupts::~Interrupts() {
  // The handlers go before the signals are unblocked, so one still pending takes its default
  // action.
  for (const int s : kEnding) {
    struct sigaction now {};
    if (sigaction(s, nullptr, &now) == 0 && now.sa_handler == onEnding) std::signal(s, SIG_DFL);
  }
  const sigset_t set = endingSignals();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int Interrupts::received() noexcept {
  return gReceived;
}

void Interrupts::endByIt() noexcept {
  const int s = gReceived;
  // Needs a signal to have been received. The process dies by the signal itself; the status 128 +
  // s, 130 for SIGINT, serves only if raise comes back.
  std::signal(s, SIG_DFL);
  const sigset_t set = endingSignals();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(s);
  std::_Exit(128 + s);
}

std::optional<TempDir> TempDir::make(std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  pattern += "/tris-check.XXXXXX";
  // mkdtemp writes the name over the X's in place, so pattern is the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    error = pattern + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return TempDir(std::move(pattern));
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) {
  // A moved-from string may keep its text, and the destructor would then remove the folder the new
  // object owns.
  other.path_.clear();
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The overload with an error code, as a throw from a destructor would end the program.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<Finished> runTogether(const std::vector<Spawn>& spawns) {
  Fd devNull(open("/dev/null", O_RDWR | O_CLOEXEC));
  std::vector<Child> children(spawns.size());
  for (std::size_t i = 0; i < spawns.size(); ++i)
    start(spawns[i], children[i], devNull.get());

  using Clock = std::chrono::steady_clock;
  // One clock for all the children, read after the last was started, so the wall limits count from
  // the same moment.
  const Clock::time_point began = Clock::now();
  const sigset_t none = [] {
    sigset_t set;
    sigemptyset(&set);
    return set;
  }();
  std::vector<char> chunk(65536);
  for (;;) {
    std::vector<pollfd> polled;
    std::vector<std::size_t> whose;
    bool running = false;
    // -1 means no deadline, and ppoll then waits without one. waitAtMost() keeps the shortest wait
    // asked for: 1500 then 10 gives 10.
    int wait = -1;
    const auto waitAtMost = [&wait](long ms) {
      wait = wait < 0 ? static_cast<int>(ms) : std::min(wait, static_cast<int>(ms));
    };
    for (std::size_t i = 0; i < children.size(); ++i) {
      Child& c = children[i];
      if (c.done) continue;
      if (spawns[i].limits) {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
        const long left = spawns[i].limits->wallMilliseconds - static_cast<long>(spent);
        if (left <= 0) {
          // The group first, then the process itself, in case the group could not be made. SIGKILL
          // cannot be caught, so the blocking reap() that follows has an end to collect.
          kill(-c.pid, SIGKILL);
          kill(c.pid, SIGKILL);
          reap(c, Finished::End::TimedOut);
          continue;
        }
        waitAtMost(left);
      }
      if (c.out.get() >= 0) {
        polled.push_back({c.out.get(), POLLIN, 0});
        whose.push_back(i);
      } else if (reap(c, Finished::End::Exited, false)) {
        continue;
      } else {
        // Its output closed, it still runs: looked at again soon.
        waitAtMost(10);
      }
      running = true;
    }
    if (!running) break;
    timespec timeout{};
    timeout.tv_sec = wait / 1000;
    timeout.tv_nsec = static_cast<long>(wait % 1000) * 1000000L;
    // ppoll changes the mask and waits in one step. Unblocking first and waiting after would let a
    // signal slip in between, and the wait would go on regardless.
    const int ready = ppoll(polled.data(), polled.size(), wait < 0 ? nullptr : &timeout, &none);
    if (ready < 0 && errno != EINTR) break;
    if (gReceived != 0) {
      for (Child& c : children) {
        if (c.done) continue;
        kill(-c.pid, SIGKILL);
        kill(c.pid, SIGKILL);
        reap(c, Finished::End::Interrupted);
      }
      break;
    }
    for (std::size_t k = 0; k < polled.size(); ++k) {
      if (polled[k].revents == 0) continue;
      Child& c = children[whose[k]];
      // One read a round for each child that is ready, so a program that writes without pause
      // cannot starve the others. chunk is reused, so output must not keep the view it is given.
      const ssize_t got = read(c.out.get(), chunk.data(), chunk.size());
      if (got > 0) {
        if (spawns[whose[k]].output)
          spawns[whose[k]].output(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
      } else if (got == 0 || errno != EINTR) {
        // Its end: the program has closed its output, and ends too.
        c.out.reset();
      }
    }
  }
  std::vector<Finished> finished;
  finished.reserve(children.size());
  for (Child& c : children) {
    // A child is still running here only if ppoll failed; it is killed so that it does not outlive
    // the call.
    if (!c.done && c.pid > 0) {
      kill(-c.pid, SIGKILL);
      reap(c, Finished::End::Interrupted);
    }
    finished.push_back(c.finished);
  }
  return finished;
}

bool findProgram(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    // An empty entry in PATH, as in "/bin::/usr/bin", means the current folder.
    if (folder.empty()) folder = ".";
    std::string candidate = folder;
    candidate += '/';
    candidate += program;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

std::optional<std::string> readFile(const std::string& file, std::size_t limit,
                                    std::string& error) {
  Fd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  std::vector<char> chunk(65536);
  for (;;) {
    const ssize_t got = read(fd.get(), chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    // A longer file is cut at limit without an error. The loop stops as soon as the size reaches
    // it, so the subtraction cannot wrap.
    const std::size_t keep = std::min(static_cast<std::size_t>(got), limit - text.size());
    text.append(chunk.data(), keep);
    if (text.size() == limit) break;
  }
  return text;
}

bool writeFile(const std::string& file, std::string_view text, std::string& error) {
  Fd fd(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    error = file + ": " + std::strerror(errno);
    return false;
  }
  while (!text.empty()) {
    // write may take only part of the text, so the rest is offered again.
    const ssize_t put = write(fd.get(), text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      error = file + ": " + std::strerror(errno);
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace check
