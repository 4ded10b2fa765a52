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

std::string quotedStart(std::string_view word) {
  const bool truncated = word.size() > ValueScanner::kShownBytes;
  return quoted(word.substr(0, ValueScanner::kShownBytes), truncated);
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

// The separators of more than one byte: the no-break spaces U+00A0 and
// U+202F, in UTF-8. Both start with a lead byte, which valid UTF-8 never
// has inside a character: found byte by byte, they never split one.
constexpr std::string_view kNoBreakSpaces[] = {"\xc2\xa0", "\xe2\x80\xaf"};
constexpr std::size_t kLongestSeparator = 3;

enum class Match { Whole, Start, None };

// Whether bytes are a whole separator of more than one byte, the start of
// one, or neither.
Match matchSeparator(std::string_view bytes) noexcept {
  for (const std::string_view separator : kNoBreakSpaces) {
    if (bytes.size() <= separator.size() && separator.substr(0, bytes.size()) == bytes)
      return bytes.size() == separator.size() ? Match::Whole : Match::Start;
  }
  return Match::None;
}

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

bool startsSeparator(char c) noexcept {
  return c == kNoBreakSpaces[0][0] || c == kNoBreakSpaces[1][0];
}

// Splits a stream, given in chunks, into words and values.
class Reader {
 public:
  explicit Reader(std::size_t limit) : limit_(limit) {}

  // Takes the next chunk; false once the reading has ended, at an error or
  // at the value past the limit.
  bool take(std::string_view chunk) {
    for (const char c : chunk) {
      if (!(markDone_ ? takeByte(c) : takeMark(c))) return false;
    }
    return true;
  }

  ReadResult end() {
    if (!markDone_) handOnMark();
    if (result_.error == ValueError::None && !result_.tooMany) {
      // Bytes held when the input ended made no separator: they are the
      // word's.
      for (std::size_t k = 0; k < heldCount_; ++k)
        addToWord(held_[k]);
      if (!scanner_.empty()) endWord();
    }
    return std::move(result_);
  }

 private:
  // A byte that may begin a no-break space is held until the bytes after it
  // make the separator whole, or show that it is none.
  bool takeByte(char c) {
    if (heldCount_ == 0 && !startsSeparator(c)) return takeSingle(c);
    held_[heldCount_++] = c;
    for (;;) {
      switch (matchSeparator(std::string_view(held_, heldCount_))) {
        case Match::Whole:
          heldCount_ = 0;
          return separate();
        case Match::Start:
          return true;
        case Match::None:
          break;
      }
      if (heldCount_ == 1) {
        heldCount_ = 0;
        return takeSingle(held_[0]);
      }
      // The first held byte begins no separator: it is the word's, and the
      // bytes after it are looked at again.
      addToWord(held_[0]);
      --heldCount_;
      std::memmove(held_, held_ + 1, heldCount_);
    }
  }

  // A byte order mark (U+FEFF in UTF-8) that starts the stream, as some
  // editors write one, is no part of the first word: its bytes are held
  // while they match, and handed on at the first byte that does not.
  bool takeMark(char c) {
    if (c == kByteOrderMark[markBytes_]) {
      markDone_ = ++markBytes_ == kByteOrderMark.size();
      return true;
    }
    handOnMark();
    return takeByte(c);
  }

  // The bytes held as the start of a mark that is none are the first
  // word's: none is a separator, or begins one.
  void handOnMark() {
    markDone_ = true;
    for (std::size_t k = 0; k < markBytes_; ++k)
      addToWord(kByteOrderMark[k]);
  }

  bool takeSingle(char c) {
    if (!isSeparator(c)) {
      addToWord(c);
      return true;
    }
    const bool more = separate();
    if (c == '\n') ++line_;
    return more;
  }

  void addToWord(char c) noexcept {
    if (scanner_.empty()) wordLine_ = line_;
    scanner_.add(c);
  }

  bool separate() { return scanner_.empty() || endWord(); }

  bool endWord() {
    long value = 0;
    const ValueError error = scanner_.finish(value);
    if (error != ValueError::None || (limit_ != 0 && result_.values.size() == limit_)) {
      result_.error = error;
      result_.tooMany = error == ValueError::None;
      result_.word = scanner_.shown();
      result_.truncated = scanner_.truncated();
      result_.line = wordLine_;
      return false;
    }
    scanner_.reset();
    result_.values.push_back(value);
    return true;
  }

  std::size_t limit_;
  bool markDone_ = false;
  std::size_t markBytes_ = 0;
  ValueScanner scanner_;
  char held_[kLongestSeparator] = {};
  std::size_t heldCount_ = 0;
  std::size_t line_ = 1;
  std::size_t wordLine_ = 1;
  ReadResult result_;
};

}  // namespace

bool holdsSeparator(std::string_view word) noexcept {
  for (const char c : word) {
    if (isSeparator(c)) return true;
  }
  for (const std::string_view separator : kNoBreakSpaces) {
    if (word.find(separator) != std::string_view::npos) return true;
  }
  return false;
}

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
