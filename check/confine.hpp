// Where the learner's code runs. In a sandbox of bubblewrap's (bwrap) where
// the kernel's user namespaces can be had: a cleared environment, an empty
// private folder of its own, bounded in size, that goes with the sandbox,
// the system's programs and libraries read-only and nothing else of the
// machine, no network, and every process of the sandbox ended when its
// first one ends. Without them, what still holds: the cleared environment,
// a private folder made empty and removed after, the limits. In both: a
// bounded number of processes, another user when tris-check runs as root,
// and every descendant ended after each run (endLeftovers below).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace check {

struct Confinement {
  enum class Kind { Sandbox, Fallback } kind = Kind::Fallback;
  std::string bwrap;  // the sandbox's program, an absolute path
  // When tris-check runs as root, the user the code runs as instead.
  bool otherUser = false;
  uid_t uid = 0;
  gid_t gid = 0;
  // The code's whole environment, "NAME=value" each, but HOME and TMPDIR,
  // which name its private folder.
  std::vector<std::string> environment;
  // The processes (threads among them) of the code's user, all together, at
  // most: those it has, and in the fallback kProcessesPerRun for each run at
  // once; in the sandbox, where the checking main bounds each run to
  // kProcessesPerRun, a margin for what runs before it.
  std::size_t processes = 0;
  // In the fallback, where each run's private folder is made.
  std::string folders;
  // The protections missing in the fallback, and why, for the one notice.
  std::string missing;
};

// The runs at once, and the processes and threads each may start, all told.
inline constexpr std::size_t kRunsAtOnce = 8;
// The sandbox's own two among a run's: the learner's code may start two
// more. Each process has the run's address space (Limits), so that this is
// also what bounds the memory of a run.
inline constexpr std::size_t kProcessesPerRun = 4;
inline constexpr std::size_t kSandboxMargin = 1024;
// The bytes a sandbox's private folder may hold, all files together.
inline constexpr std::size_t kSandboxBytes = std::size_t{16} << 20;

// The confinement this machine allows, found by starting a sandbox once:
// the program named by TRIS_CHECK_BWRAP (empty: none, for the fallback),
// else bwrap found on PATH. Its private folders, in the fallback, go in
// folders.
Confinement confinement(const std::string& folders);

// The descriptor on which a confined program's file is open when the
// sandbox starts, which copies it in: it is reached so, by a user that may
// not be able to pass through the folders on its way.
inline constexpr int kProgramFd = 4;

// The descriptor on which the sandbox says, as JSON, when its first process
// has started: a sandbox that ends without saying so could not start.
inline constexpr int kStatusFd = 5;

// The command that runs argv in the sandbox, argv[0]'s file open on
// kProgramFd: it is seen there read-only as /check/ and argv[0]'s name.
std::vector<std::string> sandboxed(const Confinement& confinement,
                                   const std::vector<std::string>& argv);

// In a child between fork and exec: the bound on processes, in the fallback
// the working folder (already made for it), and the other user if there is
// one. Only calls that are safe there; false if any fails.
bool enterConfinement(const Confinement& confinement, const char* folder) noexcept;

// Makes tris-check the reaper of its orphaned descendants, so that a
// process whose parent has gone (one that called setsid among them) stays
// within reach of endLeftovers.
void becomeReaper() noexcept;

// Ends every process that is still tris-check's child, and so, as each
// one's own children come to tris-check in turn, every descendant, and
// reaps them: once it returns, no process of a run is left. To be called
// when no run is meant to be going.
void endLeftovers() noexcept;

}  // namespace check
