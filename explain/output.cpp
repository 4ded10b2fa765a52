#include "output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "values.hpp"

namespace explain {

namespace {

std::string failure(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + quoted(path) + ": " + std::strerror(err);
}

// Puts fd in the place of standard output.
bool becomeStdout(int fd) {
  std::fflush(stdout);
  const bool moved = dup2(fd, STDOUT_FILENO) >= 0;
  const int err = errno;
  close(fd);
  errno = err;
  return moved;
}

}  // namespace

Output::~Output() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool Output::open(const std::string& path, std::string& message) {
  // No name names no file.
  if (path.empty()) {
    message = failure("cannot create", path, ENOENT);
    return false;
  }
  target_ = path;

  // A link is followed: what it leads to is replaced, and the link stays.
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                             &std::free);
  const std::string where = resolved != nullptr ? resolved.get() : path;
  struct stat st {};
  const bool exists = stat(where.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    message = failure("cannot create", path, EISDIR);
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || !becomeStdout(fd)) {
      message = failure("cannot open", path, errno);
      return false;
    }
    return true;
  }

  // A temporary name in the target's directory, so that the rename stays on
  // one file system.
  const std::size_t slash = where.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : where.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? where : where.substr(slash + 1);
  std::string pattern = dir + "." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    message = failure("cannot create", path, errno);
    return false;
  }
  temporary_ = name.data();
  replaced_ = where;

  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0 || !becomeStdout(fd)) {
    message = failure("cannot create", path, errno);
    return false;
  }
  return true;
}

bool Output::commit(std::string& message) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const int err = errno != 0 ? errno : EIO;
    message = target_.empty() ? std::string("write error: ") + std::strerror(err)
                              : failure("cannot write", target_, err);
    return false;
  }
  if (temporary_.empty()) return true;
  if (fsync(STDOUT_FILENO) != 0 || rename(temporary_.c_str(), replaced_.c_str()) != 0) {
    message = failure("cannot write", target_, errno);
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace explain
