#include "process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "confine.hpp"
#include "signals.hpp"

namespace check {
namespace {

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

using Clock = std::chrono::steady_clock;

// What a started program needs until it ends.
struct Child {
  pid_t pid = -1;
  Fd out;
  bool started = false;
  bool exited = false;  // reaped, its pipe perhaps still held by a descendant
  bool done = false;
  Clock::time_point began;
  std::string folder;  // a fallback run's private folder, removed after
  Fd status;           // what the sandbox says of its start
  int attempts = 0;    // sandboxes that could not start, each started again
  Finished finished;
};

// Sandboxes that could not start (the kernel short of something for a
// moment) are started again, so many times at most, before the run is
// judged as it ended.
constexpr int kSandboxAttempts = 3;

// What the child's exec takes, made before fork.
struct Exec {
  std::vector<std::string> argv;
  std::vector<std::string> environment;
  bool ownEnvironment = false;
  std::vector<char*> argvPointers;
  std::vector<char*> environmentPointers;
  // A confined program's file, which it is started from.
  Fd program;
};

// Has every descriptor from first on closed at exec: nothing that
// tris-check was started with open (a grader's file, a socket) reaches the
// learner's code. Safe between fork and exec.
void closeAtExecFrom(int first) noexcept {
  if (close_range(static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  for (int fd = first; fd < 65536; ++fd)
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeProgram(const Spawn& spawn, Exec& exec, const char* folder, int in, int out,
                                int report, int status, int devNull) {
  // A session of its own: a group that can be killed whole, and no
  // terminal to reach.
  setsid();
  for (int s = 1; s < NSIG; ++s) {
    if (s == SIGKILL || s == SIGSTOP) continue;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(s, &plain, nullptr);
  }
  const sigset_t none = [] {
    sigset_t set;
    sigemptyset(&set);
    return set;
  }();
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
      dup2(spawn.errorsToo ? out : devNull, STDERR_FILENO) < 0)
    _exit(126);
  // fd onto at, open across exec: dup2 onto itself would leave it to be
  // closed at exec.
  const auto place = [](int fd, int at) {
    return fd == at ? fcntl(fd, F_SETFD, 0) == 0 : dup2(fd, at) == at;
  };
  if (report >= 0 && !place(report, 3)) _exit(126);
  if (spawn.limits) {
    const Limits& l = *spawn.limits;
    const auto limit = [](int resource, rlim_t most) {
      rlimit r{};
      if (getrlimit(resource, &r) != 0) return;
      r.rlim_cur = r.rlim_max == RLIM_INFINITY ? most : std::min(most, r.rlim_max);
      r.rlim_max = r.rlim_cur;
      setrlimit(resource, &r);
    };
    // SIGXCPU first, then SIGKILL a second later if it is caught.
    rlimit cpu{};
    if (getrlimit(RLIMIT_CPU, &cpu) == 0 &&
        (cpu.rlim_max == RLIM_INFINITY || cpu.rlim_max > l.cpuSeconds)) {
      cpu.rlim_cur = l.cpuSeconds;
      cpu.rlim_max = cpu.rlim_max == RLIM_INFINITY
                         ? l.cpuSeconds + 1
                         : std::min<rlim_t>(cpu.rlim_max, l.cpuSeconds + 1);
      setrlimit(RLIMIT_CPU, &cpu);
    }
    limit(RLIMIT_AS, l.addressBytes);
    limit(RLIMIT_FSIZE, l.fileBytes);
    limit(RLIMIT_STACK, l.stackBytes);
    limit(RLIMIT_CORE, 0);
  }
  if (spawn.confinement != nullptr) {
    if (!enterConfinement(*spawn.confinement, folder)) _exit(126);
    if (spawn.confinement->kind == Confinement::Kind::Fallback) {
      closeAtExecFrom(4);
      fexecve(exec.program.get(), exec.argvPointers.data(), exec.environmentPointers.data());
      _exit(127);
    }
    // Each moved out of the way first, so that neither lands on the other.
    const int program = fcntl(exec.program.get(), F_DUPFD_CLOEXEC, 64);
    const int said = fcntl(status, F_DUPFD_CLOEXEC, 64);
    if (program < 0 || said < 0 || !place(program, kProgramFd) || !place(said, kStatusFd))
      _exit(126);
    closeAtExecFrom(kStatusFd + 1);
  }
  if (exec.ownEnvironment) {
    execvpe(exec.argvPointers[0], exec.argvPointers.data(), exec.environmentPointers.data());
  } else {
    execvp(exec.argvPointers[0], exec.argvPointers.data());
  }
  _exit(127);
}

// The command, environment and private folder of spawn.
bool prepare(const Spawn& spawn, Exec& exec, std::string& folder) {
  exec.argv = spawn.argv;
  if (spawn.confinement != nullptr) {
    const Confinement& c = *spawn.confinement;
    exec.program = Fd(open(spawn.argv.front().c_str(), O_RDONLY | O_CLOEXEC));
    if (exec.program.get() < 0) return false;
    exec.ownEnvironment = true;
    exec.environment = c.environment;
    if (c.kind == Confinement::Kind::Sandbox) {
      exec.argv = sandboxed(c, spawn.argv);
      folder = "/tmp";
    } else {
      folder = c.folders + "/run.XXXXXX";
      if (mkdtemp(folder.data()) == nullptr) return false;
      if (c.otherUser && chown(folder.c_str(), c.uid, c.gid) != 0) return false;
    }
    exec.environment.push_back("HOME=" + folder);
    exec.environment.push_back("TMPDIR=" + folder);
    if (c.kind == Confinement::Kind::Sandbox) folder.clear();
  } else if (!spawn.temporary.empty()) {
    exec.ownEnvironment = true;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "TMPDIR=", 7) != 0) exec.environment.emplace_back(*e);
    }
    exec.environment.push_back("TMPDIR=" + spawn.temporary);
  }
  for (const std::string& a : exec.argv)
    exec.argvPointers.push_back(const_cast<char*>(a.c_str()));
  exec.argvPointers.push_back(nullptr);
  for (const std::string& e : exec.environment)
    exec.environmentPointers.push_back(const_cast<char*>(e.c_str()));
  exec.environmentPointers.push_back(nullptr);
  return true;
}

bool sandboxed(const Spawn& spawn) {
  return spawn.confinement != nullptr && spawn.confinement->kind == Confinement::Kind::Sandbox;
}

// Whether the sandbox of a child that has ended had started its program.
bool sandboxStarted(const Child& child) {
  std::string said;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(child.status.get(), chunk, sizeof chunk);
    if (got > 0) {
      said.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  return said.find("\"child-pid\"") != std::string::npos;
}

void start(const Spawn& spawn, Child& child, int devNull) {
  child.started = true;
  child.began = Clock::now();
  const auto notStarted = [&child](int error) {
    child.done = true;
    child.finished.error = error;
  };
  Exec exec;
  if (!prepare(spawn, exec, child.folder)) return notStarted(errno);
  const int in = spawn.input.empty() ? devNull : open(spawn.input.c_str(), O_RDONLY | O_CLOEXEC);
  Fd inFd(in == devNull ? -1 : in);
  Fd reportFd;
  if (!spawn.report.empty()) {
    reportFd = Fd(open(spawn.report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  }
  int ends[2];
  if (in < 0 || (!spawn.report.empty() && reportFd.get() < 0) || pipe2(ends, O_CLOEXEC) != 0)
    return notStarted(errno);
  Fd readEnd(ends[0]);
  Fd writeEnd(ends[1]);
  fcntl(readEnd.get(), F_SETFL, O_NONBLOCK);
  Fd statusWrite;
  if (sandboxed(spawn)) {
    if (pipe2(ends, O_CLOEXEC) != 0) return notStarted(errno);
    child.status = Fd(ends[0]);
    statusWrite = Fd(ends[1]);
    fcntl(child.status.get(), F_SETFL, O_NONBLOCK);
  }
  const pid_t pid = fork();
  if (pid == 0)
    becomeProgram(spawn, exec, child.folder.c_str(), in, writeEnd.get(), reportFd.get(),
                  statusWrite.get(), devNull);
  if (pid < 0) return notStarted(errno);
  child.pid = pid;
  child.out = std::move(readEnd);
}

// Collects the child's end, waiting for it if block; false if it has not
// ended and block is false. forced is how it ends when tris-check killed it.
bool reap(Child& child, const Spawn& spawn, Finished::End forced, bool block = true) {
  int status = 0;
  rusage used{};
  pid_t got;
  while ((got = wait4(child.pid, &status, block ? 0 : WNOHANG, &used)) < 0 && errno == EINTR) {
  }
  if (got == 0) return false;
  child.exited = true;
  Finished& f = child.finished;
  f.cpuMilliseconds = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000L +
                      (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000L;
  f.largestKiB = used.ru_maxrss;
  if (got < 0) {
    f.end = Finished::End::NotStarted;
    f.error = errno;
  } else if (forced != Finished::End::Exited) {
    f.end = forced;
    f.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  } else if (WIFEXITED(status)) {
    f.end = Finished::End::Exited;
    f.code = WEXITSTATUS(status);
    // The sandbox says a program ended by a signal as 128 and the signal.
    if (sandboxed(spawn) && f.code > 128 && f.code < 128 + NSIG) {
      f.end = Finished::End::Signalled;
      f.code -= 128;
    }
  } else {
    f.end = Finished::End::Signalled;
    f.code = WTERMSIG(status);
  }
  return true;
}

// Kills the child's session, and the child, and waits for it.
void end(Child& child, const Spawn& spawn, Finished::End how) {
  kill(-child.pid, SIGKILL);
  kill(child.pid, SIGKILL);
  reap(child, spawn, how);
  child.done = true;
}

// Reads what the child has written, as much as is there now; false at its
// end.
bool take(Child& child, const Spawn& spawn, std::vector<char>& chunk) {
  for (;;) {
    const ssize_t got = read(child.out.get(), chunk.data(), chunk.size());
    if (got > 0) {
      if (spawn.output) spawn.output(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && errno == EAGAIN;
  }
}

}  // namespace

Interrupts::Interrupts() noexcept {
  const sigset_t set = common::endingSignals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
  common::catchEndingSignals(onEnding);
  std::signal(SIGXFSZ, SIG_IGN);
  becomeReaper();
}

Interrupts::~Interrupts() {
  common::releaseEndingSignals(onEnding);
  const sigset_t set = common::endingSignals();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int Interrupts::received() noexcept {
  return gReceived;
}

void Interrupts::endByIt() noexcept {
  common::endBySignal(gReceived);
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

namespace {

// Removes what folder (open as at, a descriptor of its parent, by name)
// holds, and it, without allocating: each folder's entries read into a
// buffer on the stack, each subfolder the same way, a few levels deep at
// most. What cannot be removed is left, as remove_all leaves it.
void removeTree(int at, const char* name, int depth) {
  const int dir = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) char entries[4096];
    bool removed = true;
    // Read again from the start while a pass removes something, since
    // removing entries while reading them may skip some.
    while (removed) {
      removed = false;
      lseek(dir, 0, SEEK_SET);
      long got = 0;
      while ((got = syscall(SYS_getdents64, dir, entries, sizeof entries)) > 0) {
        for (long off = 0; off < got;) {
          // The kernel's records, in glibc's layout of them.
          const auto* e = reinterpret_cast<const dirent64*>(entries + off);
          off += e->d_reclen;
          if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
          if (e->d_type == DT_DIR && depth < 16) removeTree(dir, e->d_name, depth + 1);
          if (unlinkat(dir, e->d_name, e->d_type == DT_DIR ? AT_REMOVEDIR : 0) == 0) removed = true;
        }
      }
    }
    close(dir);
  }
  unlinkat(at, name, AT_REMOVEDIR);
}

}  // namespace

namespace {

// Makes each folder that folder (open as at, by name) holds its owner's to
// read, write and pass through again, so that what a learner's code locked
// (a folder of mode 0, say) can be removed. Only folders are changed, never
// what a symbolic link leads to, and only once the learner's processes are
// gone, so that none can be swapped for a link meanwhile.
void unlockTree(int at, const char* name, int depth) {
  const int dir = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  std::vector<char> entries(4096);
  long got = 0;
  while ((got = syscall(SYS_getdents64, dir, entries.data(), entries.size())) > 0) {
    for (long off = 0; off < got;) {
      const auto* e = reinterpret_cast<const dirent64*>(entries.data() + off);
      off += e->d_reclen;
      if (e->d_type != DT_DIR || std::strcmp(e->d_name, ".") == 0 ||
          std::strcmp(e->d_name, "..") == 0)
        continue;
      // A folder that cannot be unlocked is left as it is.
      if (fchmodat(dir, e->d_name, S_IRWXU, 0) == 0 && depth < 4096)
        unlockTree(dir, e->d_name, depth + 1);
    }
  }
  close(dir);
}

// Removes path and all it holds, what the learner's code locked too.
void removeAll(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  if (access(path.c_str(), F_OK) != 0) return;
  chmod(path.c_str(), S_IRWXU);
  unlockTree(AT_FDCWD, path.c_str(), 0);
  std::filesystem::remove_all(path, ignored);
}

}  // namespace

TempDir::~TempDir() {
  if (path_.empty()) return;
  try {
    removeAll(path_);
  } catch (const std::bad_alloc&) {
    // Without memory for std::filesystem's paths.
    removeTree(AT_FDCWD, path_.c_str(), 0);
  }
}

std::vector<Finished> runTogether(const std::vector<Spawn>& spawns, std::size_t atOnce) {
  Fd devNull(open("/dev/null", O_RDWR | O_CLOEXEC));
  std::vector<Child> children(spawns.size());
  std::size_t next = 0;
  const sigset_t none = [] {
    sigset_t set;
    sigemptyset(&set);
    return set;
  }();
  std::vector<char> chunk(65536);
  for (;;) {
    std::size_t going = 0;
    for (const Child& c : children)
      going += c.started && !c.done;
    for (std::size_t i = 0; i < next && going < std::max<std::size_t>(atOnce, 1); ++i) {
      if (children[i].started) continue;
      start(spawns[i], children[i], devNull.get());
      going += !children[i].done;
    }
    for (; next < children.size() && going < std::max<std::size_t>(atOnce, 1); ++next) {
      start(spawns[next], children[next], devNull.get());
      going += !children[next].done;
    }
    std::vector<pollfd> polled;
    std::vector<std::size_t> whose;
    int wait = -1;
    const auto waitAtMost = [&wait](long ms) {
      wait = wait < 0 ? static_cast<int>(ms) : std::min(wait, static_cast<int>(ms));
    };
    for (std::size_t i = 0; i < children.size(); ++i) {
      Child& c = children[i];
      if (!c.started || c.done) continue;
      if (!c.exited) reap(c, spawns[i], Finished::End::Exited, false);
      if (c.exited && sandboxed(spawns[i]) && !sandboxStarted(c) &&
          c.attempts + 1 < kSandboxAttempts) {
        // Started again, from the start.
        const int attempts = c.attempts + 1;
        c = Child();
        c.attempts = attempts;
        waitAtMost(1);
        continue;
      }
      if (c.exited) {
        // What it wrote is all there; a descendant that still holds its
        // output is ended with the others.
        take(c, spawns[i], chunk);
        c.out.reset();
        c.done = true;
        continue;
      }
      if (spawns[i].limits) {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - c.began).count();
        const long left = spawns[i].limits->wallMilliseconds - static_cast<long>(spent);
        if (left <= 0) {
          end(c, spawns[i], Finished::End::TimedOut);
          continue;
        }
        waitAtMost(left);
      }
      if (c.out.get() >= 0) {
        polled.push_back({c.out.get(), POLLIN, 0});
        whose.push_back(i);
      }
      // Its end is looked for again soon, whether or not its output closes.
      waitAtMost(c.out.get() >= 0 ? 20 : 5);
    }
    if (wait < 0 && next == children.size()) break;
    if (wait < 0) continue;
    timespec timeout{};
    timeout.tv_sec = wait / 1000;
    timeout.tv_nsec = static_cast<long>(wait % 1000) * 1000000L;
    const int ready = ppoll(polled.data(), polled.size(), &timeout, &none);
    if (ready < 0 && errno != EINTR) break;
    if (gReceived != 0) break;
    for (std::size_t k = 0; k < polled.size(); ++k) {
      if (polled[k].revents == 0) continue;
      Child& c = children[whose[k]];
      if (!take(c, spawns[whose[k]], chunk)) c.out.reset();
    }
  }
  if (gReceived != 0) {
    // Those that clean up after themselves are let do it first.
    bool asked = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (spawns[i].endsItself && children[i].started && !children[i].done) {
        kill(children[i].pid, gReceived);
        asked = true;
      }
    }
    const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    while (asked && Clock::now() < until) {
      asked = false;
      for (std::size_t i = 0; i < children.size(); ++i) {
        Child& c = children[i];
        if (!spawns[i].endsItself || !c.started || c.done) continue;
        if (reap(c, spawns[i], Finished::End::Interrupted, false)) {
          c.done = true;
        } else {
          asked = true;
        }
      }
      if (asked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::vector<Finished> finished;
  finished.reserve(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    Child& c = children[i];
    if (!c.started) c.finished.end = Finished::End::Interrupted;
    if (c.started && !c.done) end(c, spawns[i], Finished::End::Interrupted);
    finished.push_back(c.finished);
  }
  endLeftovers();
  for (const Child& c : children) {
    if (!c.folder.empty()) removeAll(c.folder);
  }
  return finished;
}

std::string pathOf(const std::string& program) {
  if (program.empty()) return "";
  if (program.find('/') != std::string::npos)
    return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    if (folder.empty()) folder = ".";
    std::string candidate = folder;
    candidate += '/';
    candidate += program;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos) return "";
    folders.remove_prefix(colon + 1);
  }
}

bool findProgram(const std::string& program) {
  return !pathOf(program).empty();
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
