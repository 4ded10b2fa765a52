// Where tris-explain -o writes, run from the shell as a user runs it: the
// file standard output is already open on, a FIFO and the devices written in
// place; a file-size limit that is a write that fails; and every signal that
// ends the program, with the temporary file removed first.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "process.hpp"
#include "support.hpp"

namespace {

using support::Folder;
using support::readFile;

// A signal at its default action while the test lives, whatever the test
// runner was started with (nohup ignores SIGHUP), since a program keeps
// the signals it was started with ignored.
class DefaultAction {
 public:
  explicit DefaultAction(int signal) : signal_(signal) {
    struct sigaction with {};
    with.sa_handler = SIG_DFL;
    sigemptyset(&with.sa_mask);
    sigaction(signal_, &with, &saved_);
  }
  ~DefaultAction() { sigaction(signal_, &saved_, nullptr); }
  DefaultAction(const DefaultAction&) = delete;
  DefaultAction& operator=(const DefaultAction&) = delete;

 private:
  int signal_;
  struct sigaction saved_ {};
};

process::Launch explainLaunch(const std::vector<std::string>& args,
                              process::Out out = process::Out::File) {
  process::Launch launch;
  launch.program = TRIS_EXPLAIN_PATH;
  launch.args = args;
  launch.out = out;
  return launch;
}

// The shell runs script in folder, tris-explain being "$0" there, and the
// words of more "$1" on.
process::Launch shellLaunch(const std::string& script, const Folder& folder,
                            const std::vector<std::string>& more = {}) {
  process::Launch launch;
  launch.program = "/bin/sh";
  launch.args = {"-c", script, TRIS_EXPLAIN_PATH};
  launch.args.insert(launch.args.end(), more.begin(), more.end());
  launch.workDir = folder.path();
  return launch;
}

const std::string& tree3() {
  static const std::string text = process::run(explainLaunch({"3"})).out;
  return text;
}

const std::string& trace321() {
  static const std::string text = process::run(explainLaunch({"-f", "trace", "3", "2", "1"})).out;
  return text;
}

// The file that standard output is open on, reached by any path, is written
// through standard output as it is: what the shell writes there before and
// after stays, an append is an append, and a file opened without one is
// written from its offset on, as without -o. No temporary file is made, none
// is renamed over it. Standard error's file is written through it alike; a
// file that standard output is open on for reading only is replaced.
TEST(ExplainInPlace, TheFileOfStandardOutputKeepsWhatElseIsWritten) {
  const std::string old(200, '.');
  struct Case {
    std::string script;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {R"({ echo before; "$0" -o /dev/stdout 3; echo after; } > out.txt)",
       "before\n" + tree3() + "after\n"},
      {R"({ echo before; "$0" -o /proc/self/fd/1 3; echo after; } > out.txt)",
       "before\n" + tree3() + "after\n"},
      {R"({ echo before; "$0" -o out.txt 3; echo after; } > out.txt)",
       "before\n" + tree3() + "after\n"},
      {R"(ln -s out.txt link.txt; { echo before; "$0" -o link.txt 3; echo after; } > out.txt)",
       "before\n" + tree3() + "after\n"},
      {R"(echo header > out.txt; "$0" -o /dev/stdout -f trace 3 2 1 >> out.txt)",
       "header\n" + trace321()},
      {R"(echo header > out.txt; "$0" -o out.txt -f trace 3 2 1 >> out.txt)",
       "header\n" + trace321()},
      {R"({ echo before >&2; "$0" -o /dev/stderr 3; echo after >&2; } 2> out.txt)",
       "before\n" + tree3() + "after\n"},
      {R"(echo header > out.txt; "$0" -o /dev/stderr -f trace 3 2 1 2>> out.txt)",
       "header\n" + trace321()},
      // Any descriptor the program is given open on the file, as a shell's 3>>.
      {R"(echo header > out.txt; "$0" -o /dev/fd/3 -f trace 3 2 1 3>> out.txt)",
       "header\n" + trace321()},
      {R"(echo header > out.txt; "$0" -o out.txt -f trace 3 2 1 7>> out.txt)",
       "header\n" + trace321()},
      // Open for reading only, it is no output: the file is replaced.
      {R"(echo old > out.txt; "$0" -o out.txt 3 1< out.txt)", tree3()},
      // Opened for reading and writing, neither truncated nor appended to.
      {R"(printf %200s '' | tr ' ' . > out.txt; "$0" -o /dev/stdout 3 1<> out.txt)",
       tree3() + old.substr(tree3().size())},
  };
  for (const Case& c : cases) {
    const Folder folder;
    const process::Result r = process::run(shellLaunch(c.script, folder));
    EXPECT_EQ(r.status, 0) << c.script;
    EXPECT_EQ(r.err, "") << c.script;
    EXPECT_EQ(readFile(folder.path() + "/out.txt"), c.expected) << c.script;
    const std::string listing = folder.listing();
    EXPECT_TRUE(listing == "out.txt " || listing == "link.txt out.txt ")
        << c.script << ": " << listing;
  }
}

// A pipe or an unnamed file as standard output, reached by /dev/stdout or
// /proc/self/fd/1, and the devices, are written in place; a write that fails
// is reported by its cause, with nothing written elsewhere.
TEST(ExplainInPlace, DevicesAndStandardOutputItself) {
  struct Case {
    std::vector<std::string> args;
    process::Out out;
    int status;
    std::string written, err;
  };
  const auto noSpace = [](const std::string& path) {
    return "tris-explain: cannot write '" + path + "': No space left on device\n";
  };
  const std::vector<Case> cases = {
      {{"-o", "/dev/stdout", "3"}, process::Out::Pipe, 0, tree3(), ""},
      {{"-o", "/proc/self/fd/1", "3"}, process::Out::File, 0, tree3(), ""},
      {{"-o", "/dev/null", "3"}, process::Out::File, 0, "", ""},
      {{"-o", "/dev/full", "3"}, process::Out::File, 1, "", noSpace("/dev/full")},
      {{"-o", "/dev/stdout", "3"}, process::Out::DevFull, 1, "", noSpace("/dev/stdout")},
  };
  for (const Case& c : cases) {
    const std::string what = c.args[1] + ", out " + std::to_string(static_cast<int>(c.out));
    const process::Result r = process::run(explainLaunch(c.args, c.out));
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.out, c.written) << what;
    EXPECT_EQ(r.err, c.err) << what;
  }
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A link to a file that has no name any more, as /dev/stdout is to a
// deleted file, has no file to replace: the link stays as it was. (Open for
// writing, the descriptor would be written through instead.)
TEST(ExplainInPlace, ALinkToADeletedFileStays) {
  const Folder folder;
  const process::Result r = process::run(shellLaunch(
      R"(ln -s /proc/self/fd/3 link; : > gone.txt; exec 3< gone.txt; rm gone.txt; "$0" -o link 3)",
      folder));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tris-explain: cannot create 'link': No such file or directory\n");
  struct stat st {};
  ASSERT_EQ(lstat((folder.path() + "/link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(folder.listing(), "link ");
}

// A FIFO is written, not replaced by a file of the same name.
TEST(ExplainInPlace, AFifoIsWrittenAsItIs) {
  const Folder folder;
  ASSERT_EQ(mkfifo((folder.path() + "/fifo").c_str(), 0600), 0);
  const process::Result r =
      process::run(shellLaunch(R"(cat fifo > got & "$0" -o fifo -f trace 3 2 1; wait)", folder));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(folder.path() + "/got"), trace321());
  struct stat st {};
  ASSERT_EQ(lstat((folder.path() + "/fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(folder.listing(), "fifo got ");
}

// A program started with its standard output closed gets the file it writes
// as descriptor 1, and keeps it.
TEST(ExplainInPlace, AFileIsWrittenWithStandardOutputClosed) {
  const Folder folder;
  const std::string path = folder.path() + "/out.txt";
  const process::Result r = process::run(explainLaunch({"-o", path, "3"}, process::Out::Closed));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(path), tree3());
  EXPECT_EQ(folder.listing(), "out.txt ");
}

// A file-size limit set by the shell, SIGXFSZ at its default action as a
// login shell leaves it: the write past the limit fails, is reported by its
// cause with status 1, and the target stays as it was, no temporary file
// left; standard output alone says the same.
TEST(ExplainOutputLimit, AFileSizeLimitIsAWriteThatFails) {
  const DefaultAction fileSize(SIGXFSZ);
  const Folder folder;
  {
    // About 180 KB of steps, past the limit whether the shell counts it in
    // blocks of 512 bytes (dash) or 1024 (bash).
    std::ofstream values(folder.path() + "/values");
    for (int v = 200; v > 0; --v)
      values << v << '\n';
  }
  const std::string steps = process::run(shellLaunch(R"(exec "$0" -f json < values)", folder)).out;
  struct Case {
    std::string script, err;
    bool toFile;  // -o: the target stays as it was; else it holds what was written
  };
  const std::vector<Case> cases = {
      {R"(ulimit -c 0; ulimit -f 100; exec "$0" -f json -o t.json < values)",
       "tris-explain: cannot write 't.json': File too large\n", true},
      {R"(ulimit -c 0; ulimit -f 100; exec "$0" -f json < values > t.json)",
       "tris-explain: write error: File too large\n", false},
  };
  for (const Case& c : cases) {
    std::ofstream(folder.path() + "/t.json") << "old\n";
    const process::Result r = process::run(shellLaunch(c.script, folder));
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
    const std::string target = readFile(folder.path() + "/t.json");
    if (c.toFile) {
      EXPECT_EQ(target, "old\n");
    } else {
      EXPECT_GT(target.size(), 0U);
      EXPECT_LT(target.size(), steps.size());
      EXPECT_EQ(steps.compare(0, target.size(), target), 0);
    }
    EXPECT_EQ(folder.listing(), "t.json values ") << c.script;
  }
}

// Every signal whose default action ends the program, sent once the
// temporary file is complete and before it is renamed (the preloaded
// stop-at-fsync holds the program there), removes it and ends the program
// by that signal; one the program was started with ignored stays ignored,
// and the file is written.
TEST(ExplainOutputSignals, EverySignalThatEndsTheProgramRemovesTheTemporaryFile) {
  struct Case {
    int signal;
    bool ignored;
  };
  std::vector<Case> cases;
  for (const int s :
       {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGPOLL, SIGVTALRM,
        SIGPROF, SIGXCPU, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX})
    cases.push_back({s, false});
  cases.push_back({SIGUSR1, true});
  cases.push_back({SIGTERM, true});
  const Folder folder;
  const std::string written = process::run(explainLaunch({"-f", "json", "3", "2", "1"})).out;
  for (const Case& c : cases) {
    const std::string what = std::string(strsignal(c.signal)) + (c.ignored ? ", ignored" : "");
    const DefaultAction action(c.signal);
    std::ofstream(folder.path() + "/out.json") << "old\n";
    // The shell's trap '' has the program started with the signal ignored.
    process::Launch launch = shellLaunch(
        "ulimit -c 0; " + (c.ignored ? "trap '' " + std::to_string(c.signal) + "; " : "") +
            R"(LD_PRELOAD="$1" exec "$0" -f json -o out.json 3 2 1)",
        folder, {TRIS_STOP_AT_FSYNC_PATH});
    bool stopped = false;
    std::string held;
    siginfo_t end{};
    launch.meanwhile = [&](pid_t pid) {
      int status = 0;
      stopped = waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
      if (!stopped) return;
      held = folder.listing();
      kill(pid, c.signal);
      kill(pid, SIGCONT);
      // Seen, but left for the launch to collect.
      waitid(P_PID, static_cast<id_t>(pid), &end, WEXITED | WNOWAIT);
    };
    const process::Result r = process::run(launch);
    ASSERT_TRUE(stopped) << what << ": " << r.err;
    EXPECT_EQ(held.rfind(".tris-explain-", 0), 0U) << what << ": " << held;
    if (c.ignored) {
      EXPECT_EQ(end.si_code, CLD_EXITED) << what;
      EXPECT_EQ(r.status, 0) << what << ": " << r.err;
      EXPECT_EQ(readFile(folder.path() + "/out.json"), written) << what;
    } else {
      EXPECT_TRUE(end.si_code == CLD_KILLED || end.si_code == CLD_DUMPED) << what;
      EXPECT_EQ(end.si_status, c.signal) << what;
      EXPECT_EQ(readFile(folder.path() + "/out.json"), "old\n") << what;
    }
    EXPECT_EQ(folder.listing(), "out.json ") << what;
  }
}

// Any name a file may have is a target, new or replaced: one as long as a
// name may be here (255 bytes), which a temporary name made longer from it
// could not be.
TEST(ExplainOutputTarget, ANameAsLongAsANameMayBeIsWritten) {
  const Folder folder;
  const long most = pathconf(folder.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 0);
  const std::string name(static_cast<std::size_t>(most), 'n');
  const std::string path = folder.path() + "/" + name;
  for (const char* what : {"new", "replaced"}) {
    const process::Result r = process::run(explainLaunch({"-o", path, "3"}));
    EXPECT_EQ(r.status, 0) << what << ": " << r.err;
    EXPECT_EQ(readFile(path), tree3()) << what;
    EXPECT_EQ(folder.listing(), name + " ") << what;
  }
}

// A path to a descriptor of the program's that is not open (/dev/stdout with
// standard output closed) is a write there that fails, said as such, not a
// folder where no temporary file can be made.
TEST(ExplainOutputTarget, ADescriptorThatIsNotOpenIsAWriteError) {
  for (const char* path : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1", "/dev/fd/999"}) {
    const process::Result r = process::run(explainLaunch({"-o", path, "3"}, process::Out::Closed));
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_EQ(r.err,
              "tris-explain: cannot write '" + std::string(path) + "': Bad file descriptor\n");
  }
}

// A file the user may not write is refused, as the shell's `>` refuses it,
// although its folder lets anyone make a file there and rename it over it:
// status 1, the file as it was, nothing left beside it. The superuser may
// write any file: as root, the program runs as nobody (by setpriv) on a file
// of root's, and the test is skipped, saying why, where that cannot be done.
TEST(ExplainOutputTarget, AFileTheUserMayNotWriteIsRefused) {
  const Folder folder;
  const std::string path = folder.path() + "/theirs.txt";
  std::ofstream(path) << "old\n";
  process::Launch launch = explainLaunch({"-o", path, "3"});
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    const std::string uid = nobody != nullptr ? std::to_string(nobody->pw_uid) : "";
    const std::string gid = nobody != nullptr ? std::to_string(nobody->pw_gid) : "";
    const std::vector<std::string> drop = {"--reuid=" + uid, "--regid=" + gid, "--clear-groups"};
    std::string lacks;
    if (std::string(TRIS_SETPRIV_PATH).empty()) {
      lacks = "setpriv (util-linux) is needed to run as nobody";
    } else if (nobody == nullptr) {
      lacks = "this machine has no user nobody";
    } else {
      process::Launch probe;
      probe.program = TRIS_SETPRIV_PATH;
      probe.args = drop;
      probe.args.insert(probe.args.end(), {TRIS_EXPLAIN_PATH, "--version"});
      if (process::run(probe).status != 0)
        lacks = "setpriv cannot run " TRIS_EXPLAIN_PATH " as nobody on this machine";
    }
    if (!lacks.empty()) {
      if (std::getenv("TRIS_CI") != nullptr) FAIL() << lacks;
      GTEST_SKIP() << lacks;
    }
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    launch.program = TRIS_SETPRIV_PATH;
    launch.args = drop;
    launch.args.insert(launch.args.end(), {TRIS_EXPLAIN_PATH, "-o", path, "3"});
  } else {
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  }
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  const process::Result r = process::run(launch);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tris-explain: cannot open '" + path + "': " + std::strerror(EACCES) + "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(readFile(path), "old\n");
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(folder.listing(), "theirs.txt ");
}

}  // namespace
