// The values tris-explain sorts: decimal 64-bit signed integers, given as
// arguments or read from a stream, every byte of which is checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quote.hpp"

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

// The quoting of the programs' error messages, shared with tris-check.
using common::characterLength;
using common::quoted;

// The start of word, quoted as a word read from a stream is: its first
// ValueScanner::kShownBytes bytes, cut as quoted() cuts when it is longer,
// so that an error line about an argument of any length stays short.
std::string quotedStart(std::string_view word);

// Whether word holds a separator of values on a stream (below): a word
// given whole, as an argument, is then no value.
bool holdsSeparator(std::string_view word) noexcept;

// Why a word is not a value, as an error message says it.
const char* describe(ValueError error) noexcept;

// The outcome of reading values: the values, or the first error and where.
struct ReadResult {
  std::vector<long> values;
  ValueError error = ValueError::None;
  // Value number limit + 1 was read, and reading stopped there: word, line
  // and truncated are that value's.
  bool tooMany = false;
  std::string word;        // the offending word, as shown()
  bool truncated = false;  // word is only its start
  std::size_t line = 0;    // its line, from 1
  int readErrno = 0;       // a read that failed: its errno
};

// Reads values from the descriptor fd to its end, in bounded memory beside
// the values, stopping at the first word that is not one. Values are
// separated by white space (space, tab, line feed, carriage return,
// vertical tab, form feed), commas, the no-break spaces U+00A0 and U+202F
// in UTF-8 (which word processors and French typography put between
// numbers), or any run of them, so "3, 2,5" is three values; a byte order
// mark (U+FEFF) that starts the stream is read as nothing. With
// limit != 0, value number limit + 1 ends reading too, as tooMany, so that
// reading for a picture or a page takes constant memory and time, whatever
// follows: the first of a word that is not a value and that one is what
// the result says.
ReadResult readValues(int fd, std::size_t limit = 0);

// The same over a buffer already in memory, for the fuzzer and the tests.
ReadResult readValues(std::string_view text, std::size_t limit = 0);

}  // namespace explain
