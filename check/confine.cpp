#include "confine.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "process.hpp"
#include "quote.hpp"

namespace check {
namespace {

// The user a learner's code runs as when tris-check runs as root: one of its
// own, this number plus tris-check's process id, which no other tris-check
// running has, so that the bound on processes, which the kernel counts by
// user, is this check's alone (with nobody shared, checks side by side made
// one another's forks fail). Past the ids accounts are given, and below
// those a container's users are usually mapped to; nobody if an account
// has it all the same.
constexpr uid_t kOwnUsers = 0x7e000000;
constexpr uid_t kNobody = 65534;

// Whether a locale's name is only that, and so says nothing of the grader's.
bool plainLocale(std::string_view name) {
  return !name.empty() && name.size() <= 64 &&
         name.find_first_not_of(
             "abcdefghijklmnopqrstuvwxyz"
             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.@-") == std::string_view::npos;
}

// The absolute path of program as execvp would find it, or "".
std::string absolutePathOf(const std::string& program) {
  std::string path = pathOf(program);
  if (path.empty() || path.front() == '/') return path;
  char here[4096];
  return getcwd(here, sizeof here) != nullptr ? std::string(here) + "/" + path : "";
}

// Whether id is one that the user namespace tris-check runs in maps (file
// its uid_map or gid_map): a container's may map only a few, and a change to
// an id it does not map fails. True without the file, as outside any.
bool mapped(const char* file, unsigned long id) {
  std::FILE* map = std::fopen(file, "re");
  if (map == nullptr) return true;
  unsigned long inside = 0;
  unsigned long outside = 0;
  unsigned long count = 0;
  bool found = false;
  while (!found && std::fscanf(map, "%lu %lu %lu", &inside, &outside, &count) == 3)
    found = id >= inside && id - inside < count;
  std::fclose(map);
  return found;
}

// The number of processes and threads that user has now, by /proc: what
// RLIMIT_NPROC counts.
std::size_t tasksOf(uid_t user) {
  std::size_t count = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  while (const dirent* entry = readdir(proc)) {
    struct stat st {};
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9' ||
        fstatat(dirfd(proc), entry->d_name, &st, 0) != 0 || st.st_uid != user)
      continue;
    const std::string tasks = std::string("/proc/") + entry->d_name + "/task";
    std::size_t threads = 0;
    if (DIR* task = opendir(tasks.c_str())) {
      while (const dirent* t = readdir(task))
        threads += t->d_name[0] != '.';
      closedir(task);
    }
    count += std::max<std::size_t>(threads, 1);
  }
  closedir(proc);
  return count;
}

// The pids that /proc/self/task/*/children lists: tris-check's children.
std::vector<pid_t> children() {
  std::vector<pid_t> pids;
  const std::string file = "/proc/self/task/" + std::to_string(getpid()) + "/children";
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
      text.append(chunk, static_cast<std::size_t>(got));
    close(fd);
    for (std::size_t at = 0; at < text.size();) {
      char* end = nullptr;
      const long pid = std::strtol(text.c_str() + at, &end, 10);
      if (end == text.c_str() + at) break;
      if (pid > 0) pids.push_back(static_cast<pid_t>(pid));
      at = static_cast<std::size_t>(end - text.c_str());
    }
    if (!pids.empty()) return pids;
  }
  // Without that file: every process whose parent is tris-check, by /proc.
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return pids;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    const std::string stat = std::string("/proc/") + entry->d_name + "/stat";
    const int sfd = open(stat.c_str(), O_RDONLY | O_CLOEXEC);
    if (sfd < 0) continue;
    char line[1024];
    const ssize_t got = read(sfd, line, sizeof line - 1);
    close(sfd);
    if (got <= 0) continue;
    line[got] = '\0';
    // "pid (name) state ppid ...": the name may hold anything but its end.
    const char* close = std::strrchr(line, ')');
    if (close == nullptr) continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
      pids.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
  }
  closedir(proc);
  return pids;
}

}  // namespace

Confinement confinement(const std::string& folders) {
  Confinement c;
  c.folders = folders;
  c.environment = {"PATH=/usr/bin:/bin"};
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && plainLocale(value))
      c.environment.push_back(std::string(name) + "=" + value);
  }
  if (geteuid() == 0) {
    c.otherUser = true;
    const uid_t own = kOwnUsers + static_cast<uid_t>(getpid());
    const bool taken = getpwuid(own) != nullptr || getgrgid(own) != nullptr ||
                       !mapped("/proc/self/uid_map", own) || !mapped("/proc/self/gid_map", own);
    c.uid = taken ? kNobody : own;
    c.gid = taken ? kNobody : own;
    // A namespace that maps root alone (unshare --map-root-user) has no
    // other user to be; its root is no one's outside it.
    c.otherUser = mapped("/proc/self/uid_map", c.uid) && mapped("/proc/self/gid_map", c.gid);
  }
  const std::size_t tasks = tasksOf(c.otherUser ? c.uid : geteuid());
  c.processes = tasks + kRunsAtOnce * kProcessesPerRun;
  const char* named = std::getenv("TRIS_CHECK_BWRAP");
  const std::string program = named != nullptr ? named : "bwrap";
  c.bwrap = absolutePathOf(program);
  std::string why;
  if (program.empty()) {
    why = "TRIS_CHECK_BWRAP is empty";
  } else if (c.bwrap.empty()) {
    why = common::shown(program) + " is not found: install bubblewrap";
  } else {
    // One sandbox started as every run's will be, running the sandbox's
    // own program, which is sure to be there.
    Confinement tried = c;
    tried.kind = Confinement::Kind::Sandbox;
    tried.processes = tasks + kSandboxMargin;
    tried.environment.push_back("TRIS_CHECK_PROCESSES=" + std::to_string(kProcessesPerRun));
    Spawn probe;
    probe.argv = {tried.bwrap, "--version"};
    probe.errorsToo = true;
    probe.limits = Limits{};
    probe.confinement = &tried;
    std::string said;
    probe.output = [&said](std::string_view chunk) {
      said.append(chunk.substr(0, 4096 - std::min<std::size_t>(4096, said.size())));
    };
    const Finished f = runTogether({probe}).front();
    if (f.end == Finished::End::Exited && f.code == 0) return tried;
    if (Interrupts::received() != 0) return c;
    why = said.substr(0, said.find('\n'));
    if (why.empty())
      why =
          f.end == Finished::End::Exited ? "status " + std::to_string(f.code) : "it did not start";
    why = common::shown(c.bwrap) + ": " + common::shown(why);
  }
  c.missing = "no sandbox (" + why + ")";
  return c;
}

std::vector<std::string> sandboxed(const Confinement& c, const std::vector<std::string>& argv) {
  std::vector<std::string> command = {
      c.bwrap,         "--unshare-all", "--unshare-user", "--disable-userns", "--die-with-parent",
      "--new-session", "--hostname",    "tris-check"};
  // The system's folders as they are: a link stays a link (merged /usr).
  for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/usr"}) {
    struct stat st {};
    if (lstat(top, &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      const ssize_t length = readlink(top, target, sizeof target);
      if (length > 0 && static_cast<std::size_t>(length) < sizeof target)
        command.insert(command.end(),
                       {"--symlink", std::string(target, static_cast<std::size_t>(length)), top});
    } else if (S_ISDIR(st.st_mode)) {
      command.insert(command.end(), {"--ro-bind", top, top});
    }
  }
  const std::string& program = argv.front();
  const std::string seen = "/check/" + program.substr(program.rfind('/') + 1);
  command.insert(command.end(), {"--dev",
                                 "/dev",
                                 "--remount-ro",
                                 "/dev",
                                 "--size",
                                 std::to_string(kSandboxBytes),
                                 "--tmpfs",
                                 "/tmp",
                                 "--chdir",
                                 "/tmp",
                                 "--perms",
                                 "0555",
                                 "--ro-bind-data",
                                 std::to_string(kProgramFd),
                                 seen,
                                 "--remount-ro",
                                 "/",
                                 "--json-status-fd",
                                 std::to_string(kStatusFd),
                                 "--",
                                 seen});
  command.insert(command.end(), argv.begin() + 1, argv.end());
  return command;
}

bool enterConfinement(const Confinement& c, const char* folder) noexcept {
  // Before the change of user, which checks it.
  const rlimit processes{c.processes, c.processes};
  if (c.processes > 0 && setrlimit(RLIMIT_NPROC, &processes) != 0) return false;
  // Before the change of user too: the folder may be on a path that the
  // other user cannot pass through.
  if (c.kind == Confinement::Kind::Fallback && chdir(folder) != 0) return false;
  if (c.otherUser && (setgroups(0, nullptr) != 0 || setgid(c.gid) != 0 || setuid(c.uid) != 0))
    return false;
  // After the change of user, which clears it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  return true;
}

void becomeReaper() noexcept {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void endLeftovers() noexcept {
  for (;;) {
    int status = 0;
    pid_t got;
    while ((got = waitpid(-1, &status, WNOHANG)) > 0) {
    }
    if (got < 0 && errno != EINTR) return;
    if (got < 0) continue;
    try {
      for (const pid_t pid : children()) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
      }
    } catch (...) {
      // Without memory to list them, the children are waited for as they
      // end by their limits.
    }
    while (waitpid(-1, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace check
