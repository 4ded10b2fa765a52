// Checks tris-explain's whole reading of its command line and its input, in
// process, on arbitrary words: every run either succeeds with output, or
// ends with its status and exactly one error line, naming an argument or a
// line, and writes nothing.
//
// Input: the argument words, each ended by a NUL byte, up to a first byte
// 0x01; after it, standard input. An option -o is read but not acted on: the
// output stays in memory, and no file is ever made.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "capture.hpp"
#include "cli.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool startsWith(const std::string& text, std::string_view start) {
  return text.compare(0, start.size(), start) == 0;
}

// A descriptor that reads text to its end.
int inputOf(std::string_view text) {
  const int fd = memfd_create("stdin", 0);
  check(fd >= 0);
  check(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
  check(lseek(fd, 0, SEEK_SET) == 0);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  capture::stdoutToFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\x01');
  const std::string_view line = bytes.substr(0, split);
  const std::string_view input = split == std::string_view::npos ? "" : bytes.substr(split + 1);

  std::vector<std::string> words = {"tris-explain"};
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = std::min(line.find('\0', at), line.size());
    words.emplace_back(line.substr(at, end - at));
    at = end + 1;
  }
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  explain::Request request;
  std::string message;
  int status = 0;
  const std::string out = capture::stdoutOf([&] {
    status =
        explain::readCommandLine(static_cast<int>(words.size()), argv.data(), request, message);
    if (status == explain::kGoOn) {
      const int fd = inputOf(input);
      status = explain::readInput(request, fd, message);
      close(fd);
    }
    if (status == explain::kGoOn) explain::explainSort(request);
  });

  if (status == explain::kGoOn) {
    check(message.empty() && !out.empty());
  } else if (status == 0) {
    check(message.empty() && out.empty() && !request.text.empty());
  } else {
    check(status == explain::kStatusUsage && out.empty());
    check(!message.empty() && message.find('\n') == std::string::npos);
    check(startsWith(message, "argument ") || startsWith(message, "line ") ||
          startsWith(message, "standard input: "));
  }
  return 0;
}
