// Demonstration: prints a small table, sorts it with the traced merge sort and
// prints it again.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "tris.hpp"
#include "utils.hpp"

int main() {
  // A file-size limit (`ulimit -f`) makes a write past it fail with EFBIG,
  // reported below, instead of ending the program silently by SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  // The whole transcript (270 bytes) waits in stdout's buffer, whatever
  // stdout is, so that the one write that fails is the last call made on it
  // and errno still holds its cause.
  std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);

  long T1[] = {3, 2, 5, 1, 4};

  affichertab(T1, 5);
  std::putchar('\n');
  triFusion(T1, 5);
  affichertab(T1, 5);

  // A transcript that did not reach its destination is a failure, not a
  // success: report it rather than exiting 0.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const int err = errno;
    if (err != 0) {
      std::fprintf(stderr, "tris-demo: write error: %s\n", std::strerror(err));
    } else {
      std::fputs("tris-demo: write error\n", stderr);
    }
    return 1;
  }
  return 0;
}
