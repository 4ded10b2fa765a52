// The values tris-explain sorts: decimal 64-bit signed integers, given as
// arguments or read from a stream, every byte of which is checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace explain {

enum class ValueError { None, NotInteger, OutOfRange };

// Classifies the bytes of one word as they come, in bounded memory whatever
// the word's length: an optional sign ('+', '-' or U+2212, the minus sign of
// typeset text, in UTF-8), then one or more decimal digits.
class ValueScanner {
 public:
  void add(char c) noexcept;
  // The word's value in value, or why it is none.
  ValueError finish(long& value) const noexcept;
  // Starts a new word.
  void reset() noexcept;
  // The start of the word, as much as an error message shows.
  const std::string& shown() const noexcept { return shown_; }
  bool truncated() const noexcept { return truncated_; }
  bool empty() const noexcept { return length_ == 0; }

  static constexpr std::size_t kShownBytes = 48;

 private:
  std::size_t length_ = 0;
  bool negative_ = false;
  std::size_t minusBytes_ = 0;  // how many of U+2212's bytes began the word
  bool digits_ = false;
  bool invalid_ = false;
  // Digits after the leading zeros; past 19 the value cannot fit.
  char significant_[20] = {};
  std::size_t significantCount_ = 0;
  std::string shown_;
  bool truncated_ = false;
};

// Parses one whole word; value is set only when the result is None.
ValueError parseValue(std::string_view word, long& value) noexcept;

// A word quoted for an error message: printable ASCII as it is, other bytes,
// quotes and backslashes escaped, "..." after a word cut short.
std::string quoted(std::string_view word, bool truncated = false);

// Why a word is not a value, as an error message says it.
const char* describe(ValueError error) noexcept;

// The outcome of reading values: the values, or the first error and where.
struct ReadResult {
  std::vector<long> values;
  ValueError error = ValueError::None;
  std::string word;           // the offending word, as shown()
  bool truncated = false;     // word is only its start
  std::size_t line = 0;       // its line, from 1
  std::size_t limitLine = 0;  // line of the first value past a limit
  int readErrno = 0;          // a read that failed: its errno
};

// Reads values separated by white space (space, tab, line feed, carriage
// return, vertical tab, form feed), commas, or both, so "3, 2,5" is three
// values and a run of separators is one, from the descriptor fd to its end, in bounded
// memory beside the values, stopping at the first word that is not one. With
// limit != 0, records the line of value number limit + 1.
ReadResult readValues(int fd, std::size_t limit = 0);

// The same over a buffer already in memory, for the fuzzer and the tests.
ReadResult readValues(std::string_view text, std::size_t limit = 0);

}  // namespace explain
