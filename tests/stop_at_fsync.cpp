// Preloaded into a program (LD_PRELOAD), stops it (SIGSTOP) as it enters
// fsync, before the sync, so that a test can signal it at that very point:
// in tris-explain, the only fsync is of the temporary file, once it is
// complete and before it is renamed over its target. Once continued, the
// program goes on with the real fsync.
#include <dlfcn.h>

#include <csignal>

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  const auto next = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  std::raise(SIGSTOP);
  return next(fd);
}
