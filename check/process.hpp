// The processes tris-check starts: the compiler, and the learner's code in
// the checking main, with limits. Every wait happens in one place, which is
// also where SIGINT, SIGTERM, SIGHUP and SIGQUIT are received, so that
// children are killed and the temporary folder removed before tris-check
// ends by the signal.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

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

struct Limits {
  unsigned cpuSeconds = 2;
  std::size_t addressBytes = std::size_t{1} << 30;
  std::size_t fileBytes = std::size_t{64} << 20;
  std::size_t stackBytes = std::size_t{16} << 20;
  int wallMilliseconds = 4000;
};

// One program to start: argv[0] searched on PATH if it has no '/'.
struct Spawn {
  std::vector<std::string> argv;
  std::string input;             // the file on its stdin; empty: /dev/null
  std::string report;            // the file on its descriptor 3, made empty; empty: none
  bool errorsToo = false;        // stderr into the same pipe as stdout, else /dev/null
  std::optional<Limits> limits;  // none for the compiler
  // Receives what the program writes, as it comes.
  std::function<void(std::string_view)> output;
};

struct Finished {
  enum class End { Exited, Signalled, TimedOut, Interrupted, NotStarted };
  End end = End::NotStarted;
  int code = 0;   // the exit status, or the signal
  int error = 0;  // errno when NotStarted
};

// Runs the programs at once and waits for all of them, or for an ending
// signal, which kills them all.
std::vector<Finished> runTogether(const std::vector<Spawn>& spawns);

// Whether program (a name, found on PATH, or a path) can be run.
bool findProgram(const std::string& program);

// The text of file, at most limit bytes of it; nullopt with the reason in
// error if it cannot be read.
std::optional<std::string> readFile(const std::string& file, std::size_t limit, std::string& error);

// Writes text to file, made anew; false with the reason in error.
bool writeFile(const std::string& file, std::string_view text, std::string& error);

}  // namespace check
