// Preloaded into a program (LD_PRELOAD), makes malloc fail: every call after
// the first TRIS_MALLOC_SUCCEEDS ones. calloc and realloc, which the C++
// runtime and stdio also use, fail alike once malloc does.
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// glibc's own allocator, under the names it exports for this.
extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void* __libc_malloc(std::size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void* __libc_calloc(std::size_t nmemb, std::size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void* __libc_realloc(void* ptr, std::size_t size);
}

namespace {

// The number of calls that succeed; -1 until read, then read once. The
// environment is read without allocating.
long remaining = -1;

bool fails() {
  if (remaining == -1) {
    const char* text = std::getenv("TRIS_MALLOC_SUCCEEDS");
    remaining = text != nullptr ? std::strtol(text, nullptr, 10) : -2;
  }
  if (remaining == -2) return false;
  if (remaining > 0) {
    --remaining;
    return false;
  }
  errno = ENOMEM;
  return true;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  return fails() ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t nmemb, std::size_t size) {
  return fails() ? nullptr : __libc_calloc(nmemb, size);
}

void* realloc(void* ptr, std::size_t size) {
  return fails() ? nullptr : __libc_realloc(ptr, size);
}
}
