#include "output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "signals.hpp"
#include "values.hpp"

namespace explain {

namespace {

// A path too long to name a file is shown by its start, as any long word is.
Result failure(const std::string& what, const std::string& path, int err) {
  const std::string shown = path.size() < PATH_MAX ? quoted(path) : quotedStart(path);
  return Result::failure(kStatusOutput, what + " " + shown + ": " + std::strerror(err));
}

// Puts fd in the place of standard output. A program started with its
// standard output closed gets descriptor 1 from open itself: it stays.
bool becomeStdout(int fd) {
  std::fflush(stdout);
  if (fd == STDOUT_FILENO) return true;
  const bool moved = dup2(fd, STDOUT_FILENO) >= 0;
  const int err = errno;
  close(fd);
  errno = err;
  return moved;
}

// The temporary file being written, for the signal handler, which can reach
// only what is global and must not allocate: hence a fixed buffer, written
// only while the signals are blocked.
char gTemporary[PATH_MAX];
volatile std::sig_atomic_t gHaveTemporary = 0;

// Runs with every caught signal blocked, so that no other one interrupts
// it; the signal raised again is delivered, by its default action, as the
// handler returns.
extern "C" void removeTemporaryAndDie(int signal) {
  if (gHaveTemporary != 0) unlink(gTemporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Blocks the ending signals (common/signals.hpp) for its lifetime, so that the file and the name
// the handler sees change together.
class SignalsBlocked {
 public:
  SignalsBlocked() noexcept {
    const sigset_t set = common::endingSignals();
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t old_{};
};

// Whether file, as stat found it, is the very file that descriptor fd is
// open on for writing, whatever path led to it: its own name, another link
// to it, /dev/stdout or /proc/self/fd/1.
bool isWrittenThrough(int fd, const struct stat& file) {
  struct stat open {};
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && fstat(fd, &open) == 0 &&
         open.st_dev == file.st_dev && open.st_ino == file.st_ino;
}

// The file that path leads to once every symbolic link is followed, for a
// path that names no file yet: a dangling link leads to the file it names.
bool followLinks(std::string path, std::string& file, int& err) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    const bool found = lstat(path.c_str(), &st) == 0;
    // A name too long for any file is refused here, before a temporary
    // file, whose name is shorter, is made for it.
    if (!found && errno == ENAMETOOLONG) {
      err = errno;
      return false;
    }
    if (!found || !S_ISLNK(st.st_mode)) {
      file = path;
      return true;
    }
    std::vector<char> target(PATH_MAX);
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) == target.size()) {
      err = length < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    std::string next(target.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next.insert(0, path, 0, slash + 1);
    path = next;
  }
  err = ELOOP;
  return false;
}

// Whether dir (ending in '/') is the folder of this process's descriptors,
// by whatever name: /proc/self/fd/, /dev/fd/, /proc/PID/fd/.
bool isDescriptorFolder(const std::string& dir) {
  struct stat folder {};
  struct stat own {};
  return stat(dir.c_str(), &folder) == 0 && stat("/proc/self/fd", &own) == 0 &&
         folder.st_dev == own.st_dev && folder.st_ino == own.st_ino;
}

// The writer under begin()'s stream: all of the bytes, or none once a write
// has failed, that failure's errno kept in *cookie. stdio takes a count
// short of size as an error, and tries no other write for those bytes.
ssize_t writeOrStop(void* cookie, const char* data, std::size_t size) {
  int& failed = *static_cast<int*>(cookie);
  std::size_t done = 0;
  while (failed == 0 && done < size) {
    const ssize_t put = write(STDOUT_FILENO, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failed = put < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

Output::~Output() {
  end();
  if (!temporary_) return;
  const SignalsBlocked blocked;
  unlink(gTemporary);
  gHaveTemporary = 0;
}

Result Output::open(const std::string& path) {
  // No name names no file.
  if (path.empty()) return failure("cannot create", path, ENOENT);
  target_ = path;

  struct stat st {};
  const bool exists = stat(path.c_str(), &st) == 0;
  // The file of standard output, of standard error, or of any descriptor the
  // program was started with open for writing on it (`3>> log` and
  // `-o /dev/fd/3`) is written through that descriptor: a file renamed over
  // it would throw away what others wrote there before and will write after.
  // Standard input is left out: `-o table.txt < table.txt` replaces the file
  // it read. Descriptors past 1023 are not looked at.
  if (exists && isWrittenThrough(STDOUT_FILENO, st)) return {};
  for (int fd = STDERR_FILENO; exists && fd < 1024; ++fd) {
    if (!isWrittenThrough(fd, st)) continue;
    std::fflush(stdout);
    if (dup2(fd, STDOUT_FILENO) < 0) return failure("cannot open", path, errno);
    return {};
  }
  if (exists && S_ISDIR(st.st_mode)) return failure("cannot create", path, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || !becomeStdout(fd)) return failure("cannot open", path, errno);
    return {};
  }
  // A link is followed: what it leads to is replaced, and the link stays.
  std::string where;
  if (exists) {
    // A file that has no name any more, reached through /proc/self/fd, has
    // none to replace: the path itself, a link, must not be replaced.
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (resolved == nullptr) return failure("cannot create", path, errno);
    where = resolved.get();
    // A file the user may not write is refused, as `>` would refuse it,
    // although the folder may let a new file be renamed over it. Opening a
    // regular file for writing, without truncating it, changes nothing.
    const int probe = ::open(where.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return failure("cannot open", path, errno);
    close(probe);
  } else {
    int err = 0;
    if (!followLinks(path, where, err)) return failure("cannot create", path, err);
  }

  const std::size_t slash = where.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : where.substr(0, slash + 1);
  // A name in the folder of the process's descriptors that leads to no
  // file is a descriptor that is not open (/dev/stdout with standard output
  // closed): writing it fails as writing that descriptor would.
  if (!dir.empty() && isDescriptorFolder(dir) &&
      where.find_first_not_of("0123456789", slash + 1) == std::string::npos)
    return failure("cannot write", path, EBADF);

  // A temporary name in the target's folder, so that the rename stays on one
  // file system, and of a fixed length, so that a target whose name is as
  // long as a name may be still gets one.
  const std::string pattern = dir + ".tris-explain-XXXXXX";
  if (pattern.size() >= sizeof gTemporary) return failure("cannot create", path, ENAMETOOLONG);
  int fd = -1;
  {
    const SignalsBlocked blocked;
    std::memcpy(gTemporary, pattern.c_str(), pattern.size() + 1);
    fd = mkostemp(gTemporary, O_CLOEXEC);
    if (fd < 0) {
      // The folder is where the file cannot be made, whatever the target.
      const int err = errno;
      const std::string folder = dir.empty() ? "." : dir.size() == 1 ? dir : dir.substr(0, slash);
      return failure("cannot create a temporary file in " + quoted(folder) + " for", path, err);
    }
    gHaveTemporary = 1;
    temporary_ = true;
    common::catchEndingSignals(removeTemporaryAndDie);
  }
  replaced_ = where;

  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0 || !becomeStdout(fd)) return failure("cannot create", path, errno);
  return {};
}

void Output::begin() {
  if (standard_ != nullptr) return;
  // A file-size limit is then a write that fails, with EFBIG, reported like
  // any other, and not a death that would leave the temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  cookie_io_functions_t io{};
  io.write = writeOrStop;
  std::FILE* stream = fopencookie(&failed_, "w", io);
  if (stream == nullptr || std::setvbuf(stream, buffer_, _IOFBF, sizeof buffer_) != 0) {
    if (stream != nullptr) std::fclose(stream);
    throw std::bad_alloc();
  }
  std::fflush(stdout);
  standard_ = stdout;
  stdout = stream;
}

int Output::end() {
  if (standard_ == nullptr) return failed_;
  std::FILE* stream = stdout;
  const bool unflushed = std::fflush(stream) != 0 || std::ferror(stream) != 0;
  stdout = standard_;
  standard_ = nullptr;
  std::fclose(stream);
  if (unflushed && failed_ == 0) failed_ = EIO;
  return failed_;
}

Result Output::commit() {
  // Without begin(), what went to stdout went to the process's own stream.
  int err = end();
  if (err == 0) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) err = errno != 0 ? errno : EIO;
  }
  if (err != 0) {
    return target_.empty()
               ? Result::failure(kStatusOutput, std::string("write error: ") + std::strerror(err))
               : failure("cannot write", target_, err);
  }
  if (!temporary_) return {};
  if (fsync(STDOUT_FILENO) != 0) return failure("cannot write", target_, errno);
  const SignalsBlocked blocked;
  if (rename(gTemporary, replaced_.c_str()) != 0) return failure("cannot write", target_, errno);
  gHaveTemporary = 0;
  temporary_ = false;
  return {};
}

}  // namespace explain
