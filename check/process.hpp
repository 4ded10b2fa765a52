// The processes tris-check starts: the compiler, and the learner's code in
// the checking main, confined, with limits. Every wait happens in one place,
// which is also where the signals that end tris-check are received, so that
// every child and its descendants are ended and the temporary folder removed
// before tris-check ends by the signal.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

struct Confinement;

// Blocks the ending signals above for its lifetime; they are let in only
// while waiting for children. The first one received is kept.
class Interrupts {
 public:
  Interrupts() noexcept;
  ~Interrupts();
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;

  // The signal received, or 0.
  static int received() noexcept;
  // Ends the process by the signal received, as its default action would.
  [[noreturn]] static void endByIt() noexcept;
};

// A folder of tris-check's own, made by mkdtemp under $TMPDIR (or /tmp) and
// removed with all it holds when the object goes.
class TempDir {
 public:
  // The folder, or nullopt with the reason in error.
  static std::optional<TempDir> make(std::string& error);
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&&) = delete;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::string& path() const noexcept { return path_; }

 private:
  explicit TempDir(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// Each process's own, but the wall clock, which is the whole run's. A limit
// higher than tris-check's own hard limit is tris-check's.
struct Limits {
  unsigned cpuSeconds = 2;
  std::size_t addressBytes = std::size_t{256} << 20;
  std::size_t fileBytes = std::size_t{16} << 20;
  std::size_t stackBytes = std::size_t{16} << 20;
  int wallMilliseconds = 4000;
};

// One program to start: argv[0] searched on PATH if it has no '/'.
struct Spawn {
  std::vector<std::string> argv;
  std::string input;       // the file on its stdin; empty: /dev/null
  std::string report;      // the file on its descriptor 3, made empty; empty: none
  bool errorsToo = false;  // stderr into the same pipe as stdout, else /dev/null
  std::optional<Limits> limits;
  // The learner's code: run confined so (argv[0] an absolute path).
  const Confinement* confinement = nullptr;
  // The temporary folder of a program not confined (TMPDIR); empty: its own.
  std::string temporary;
  // Receives what the program writes, as it comes.
  std::function<void(std::string_view)> output;
  // A program that cleans up after itself when an ending signal comes (a
  // tris-check of its own): it is sent that signal and given a few seconds
  // to end before it is killed.
  bool endsItself = false;
};

struct Finished {
  enum class End { Exited, Signalled, TimedOut, Interrupted, NotStarted };
  End end = End::NotStarted;
  int code = 0;   // the exit status, or the signal
  int error = 0;  // errno when NotStarted
  // The CPU time of the program and of the descendants it waited for, and
  // the largest resident size among them.
  long cpuMilliseconds = 0;
  long largestKiB = 0;
};

// Runs the programs, at most atOnce at a time, and waits for all of them, or
// for an ending signal, which kills them all. Whatever they leave running,
// every descendant, is ended before it returns.
std::vector<Finished> runTogether(const std::vector<Spawn>& spawns,
                                  std::size_t atOnce = static_cast<std::size_t>(-1));

// The path of program (a name, found on PATH as execvp finds it, or a
// path) if it can be run, else "".
std::string pathOf(const std::string& program);

// Whether program can be run: pathOf finds it.
bool findProgram(const std::string& program);

// The text of file, at most limit bytes of it; nullopt with the reason in
// error if it cannot be read.
std::optional<std::string> readFile(const std::string& file, std::size_t limit, std::string& error);

// Writes text to file, made anew; false with the reason in error.
bool writeFile(const std::string& file, std::string_view text, std::string& error);

}  // namespace check
