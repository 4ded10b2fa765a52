// Standard output of a fuzz target, caught in a temporary file: what a call
// writes there is read back and compared.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace capture {

// Sends stdout to a temporary file, once, at start.
inline void stdoutToFile() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr || dup2(fileno(file), STDOUT_FILENO) < 0) std::abort();
}

// What fn writes to stdout, which is emptied first.
template <class Fn>
std::string stdoutOf(Fn&& fn) {
  std::fflush(stdout);
  if (ftruncate(STDOUT_FILENO, 0) != 0) std::abort();
  std::rewind(stdout);
  fn();
  std::fflush(stdout);
  std::string text(static_cast<std::size_t>(lseek(STDOUT_FILENO, 0, SEEK_END)), '\0');
  if (pread(STDOUT_FILENO, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    std::abort();
  }
  return text;
}

}  // namespace capture
