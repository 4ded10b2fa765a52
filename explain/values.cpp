#include "values.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace explain {

namespace {

// U+2212 MINUS SIGN in UTF-8, as typeset text writes a negative number.
constexpr char kMinusSign[] = "\xe2\x88\x92";
constexpr std::size_t kMinusSignBytes = sizeof kMinusSign - 1;

}  // namespace

void ValueScanner::add(char c) noexcept {
  if (shown_.size() < kShownBytes) {
    shown_.push_back(c);
  } else {
    truncated_ = true;
  }
  const std::size_t at = length_++;
  if (invalid_) return;
  if (at == 0 && (c == '-' || c == '+')) {
    negative_ = c == '-';
    return;
  }
  // The minus sign's bytes, in order, as the word's first ones.
  if (at == minusBytes_ && at < kMinusSignBytes && c == kMinusSign[at]) {
    negative_ = ++minusBytes_ == kMinusSignBytes;
    return;
  }
  if ((minusBytes_ != 0 && minusBytes_ < kMinusSignBytes) || c < '0' || c > '9') {
    invalid_ = true;
    return;
  }
  digits_ = true;
  if (c == '0' && significantCount_ == 0) return;
  if (significantCount_ < sizeof significant_) significant_[significantCount_] = c;
  ++significantCount_;
}

ValueError ValueScanner::finish(long& value) const noexcept {
  ValueError result = ValueError::None;
  if (invalid_ || !digits_) {
    result = ValueError::NotInteger;
  } else if (significantCount_ > 19) {
    result = ValueError::OutOfRange;
  } else {
    // Sign and significant digits: at most 20 bytes, which from_chars reads
    // exactly, range check included.
    char text[21];
    std::size_t used = 0;
    if (negative_) text[used++] = '-';
    if (significantCount_ == 0) {
      text[used++] = '0';
    } else {
      std::memcpy(text + used, significant_, significantCount_);
      used += significantCount_;
    }
    long parsed = 0;
    const std::from_chars_result r = std::from_chars(text, text + used, parsed);
    if (r.ec == std::errc::result_out_of_range) {
      result = ValueError::OutOfRange;
    } else if (r.ec != std::errc() || r.ptr != text + used) {
      result = ValueError::NotInteger;
    } else {
      value = parsed;
    }
  }
  return result;
}

void ValueScanner::reset() noexcept {
  length_ = 0;
  negative_ = false;
  minusBytes_ = 0;
  digits_ = false;
  invalid_ = false;
  significantCount_ = 0;
  shown_.clear();
  truncated_ = false;
}

ValueError parseValue(std::string_view word, long& value) noexcept {
  ValueScanner scanner;
  for (const char c : word)
    scanner.add(c);
  return scanner.finish(value);
}

std::string quoted(std::string_view word, bool truncated) {
  std::string text = "'";
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      text += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      text += escaped;
    }
  }
  if (truncated) text += "...";
  text += '\'';
  return text;
}

const char* describe(ValueError error) noexcept {
  switch (error) {
    case ValueError::None:
      return "a value";
    case ValueError::NotInteger:
      return "not an integer";
    case ValueError::OutOfRange:
      return "out of the 64-bit range";
  }
  return "?";
}

namespace {

// White space, and the comma that people put between values as well.
bool isSeparator(char c) noexcept {
  return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Splits a stream, given in chunks, into words and values.
class Reader {
 public:
  explicit Reader(std::size_t limit) : limit_(limit) {}

  // Takes the next chunk; false once an error has been found.
  bool take(std::string_view chunk) {
    for (const char c : chunk) {
      if (isSeparator(c)) {
        if (!scanner_.empty() && !endWord()) return false;
        if (c == '\n') ++line_;
      } else {
        if (scanner_.empty()) wordLine_ = line_;
        scanner_.add(c);
      }
    }
    return true;
  }

  ReadResult end() {
    if (result_.error == ValueError::None && !scanner_.empty()) endWord();
    return std::move(result_);
  }

 private:
  bool endWord() {
    long value = 0;
    const ValueError error = scanner_.finish(value);
    if (error != ValueError::None) {
      result_.error = error;
      result_.word = scanner_.shown();
      result_.truncated = scanner_.truncated();
      result_.line = wordLine_;
      return false;
    }
    scanner_.reset();
    result_.values.push_back(value);
    if (limit_ != 0 && result_.values.size() == limit_ + 1) result_.limitLine = wordLine_;
    return true;
  }

  std::size_t limit_;
  ValueScanner scanner_;
  std::size_t line_ = 1;
  std::size_t wordLine_ = 1;
  ReadResult result_;
};

}  // namespace

ReadResult readValues(int fd, std::size_t limit) {
  Reader reader(limit);
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ReadResult failed;
      failed.readErrno = errno;
      return failed;
    }
    if (got == 0) break;
    if (!reader.take(std::string_view(chunk, static_cast<std::size_t>(got)))) break;
  }
  return reader.end();
}

ReadResult readValues(std::string_view text, std::size_t limit) {
  Reader reader(limit);
  reader.take(text);
  return reader.end();
}

}  // namespace explain
