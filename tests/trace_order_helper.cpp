// Writes a partial line, then the traces of the three merge sort entries, then
// the end of its own line, with stdout unbuffered ("unbuffered") or fully
// buffered ("buffered"). Reports on stderr whether stdout's error flag is set
// once the sorts return, before anything else is written.
#include <cstdio>
#include <cstring>

#include "tris.hpp"

int main(int argc, char** argv) {
  const bool unbuffered = argc > 1 && std::strcmp(argv[1], "unbuffered") == 0;
  std::setvbuf(stdout, nullptr, unbuffered ? _IONBF : _IOFBF, unbuffered ? 0 : 1 << 16);
  long T1[] = {3, 2, 5, 1, 4};
  std::fputs("before the sorts, ", stdout);
  triFusion(T1, 5);
  sousTriFusion(T1, 1, 3);
  fusion(T1, 0, 2, 4);
  const bool failed = std::ferror(stdout) != 0;
  std::fputs("after the sorts\n", stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "error flag after the sorts: %d\n", failed ? 1 : 0);
  return 0;
}
