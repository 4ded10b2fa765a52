// Checks tris-explain's whole reading of its command line and its input, in
// process, on arbitrary words: every run either succeeds with output, or
// ends with its status and exactly one error line, naming an argument or a
// line, and writes nothing. A line that names argument N quotes that word
// as it was given, or its first 48 bytes and "..." when it is longer.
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
#include "values.hpp"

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
  explain::Result result;
  const std::string out = capture::stdoutOf([&] {
    result = explain::readCommandLine(static_cast<int>(words.size()), argv.data(), request);
    if (!result.ok() || !request.text.empty()) return;
    const int fd = inputOf(input);
    result = explain::readInput(request, fd);
    close(fd);
    if (result.ok()) explain::explainSort(request);
  });

  const std::string& message = result.message();
  if (result.ok()) {
    // --help and --version leave their text to the caller, which writes it.
    check(message.empty() && (request.text.empty() ? !out.empty() : out.empty()));
    return 0;
  }
  check(result.status() == explain::kStatusUsage && out.empty());
  check(!message.empty() && message.find('\n') == std::string::npos);
  if (startsWith(message, "argument ")) {
    // "argument N: ...", quoting word N as it was given, also when the
    // fault is the value it gives its option (--format=VALUE, -fVALUE), cut
    // short when it is long.
    const std::size_t n = std::strtoul(message.c_str() + 9, nullptr, 10);
    check(n >= 1 && n < words.size());
    const std::string& word = words[n];
    const std::size_t shown = explain::ValueScanner::kShownBytes;
    check(message.find(explain::quoted(std::string_view(word).substr(0, shown),
                                       word.size() > shown)) != std::string::npos);
  } else {
    check(startsWith(message, "line ") || startsWith(message, "standard input: "));
  }
  return 0;
}
