// Checks tris-explain's reading of values on arbitrary bytes against a
// reference written differently: split at the six whitespace bytes and the
// comma, accept a word of an optional sign (U+2212 read as '-') and digits
// whose strtol does not overflow. Either both give the same values, or both refuse the same first
// word on the same line, for the same reason.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "values.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

struct Reference {
  std::vector<long> values;
  explain::ValueError error = explain::ValueError::None;
  std::string word;
  std::size_t line = 0;
};

explain::ValueError referenceValue(std::string word, long& value) {
  // The minus sign of typeset text is the ASCII one.
  if (word.rfind("\u2212", 0) == 0) word.replace(0, 3, "-");
  std::size_t digits = word[0] == '+' || word[0] == '-' ? 1 : 0;
  if (digits == word.size()) return explain::ValueError::NotInteger;
  for (std::size_t k = digits; k < word.size(); ++k) {
    if (word[k] < '0' || word[k] > '9') return explain::ValueError::NotInteger;
  }
  errno = 0;
  value = std::strtol(word.c_str(), nullptr, 10);
  return errno == ERANGE ? explain::ValueError::OutOfRange : explain::ValueError::None;
}

Reference referenceRead(std::string_view text) {
  Reference ref;
  std::size_t line = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    if (std::strchr(" \t\n\r\v\f,", text[at]) != nullptr && text[at] != '\0') {
      if (text[at] == '\n') ++line;
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() &&
           (text[end] == '\0' || std::strchr(" \t\n\r\v\f,", text[end]) == nullptr))
      ++end;
    const std::string word(text.substr(at, end - at));
    long value = 0;
    const explain::ValueError error = referenceValue(word, value);
    if (error != explain::ValueError::None) {
      ref.error = error;
      ref.word = word;
      ref.line = line;
      return ref;
    }
    ref.values.push_back(value);
    at = end;
  }
  return ref;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const explain::ReadResult got = explain::readValues(text);
  const Reference want = referenceRead(text);
  check(got.error == want.error);
  if (want.error == explain::ValueError::None) {
    check(got.values == want.values);
  } else {
    check(got.line == want.line);
    const std::size_t shown = std::min(want.word.size(), explain::ValueScanner::kShownBytes);
    check(got.word == want.word.substr(0, shown));
    check(got.truncated == (want.word.size() > shown));
  }

  // A whole input as one word, as an argument gives it.
  long value = 0;
  long expected = 0;
  const explain::ValueError one = explain::parseValue(text, value);
  const bool plain = text.find('\0') == std::string_view::npos && !text.empty();
  const explain::ValueError ref =
      plain ? referenceValue(std::string(text), expected) : explain::ValueError::NotInteger;
  check(one == ref);
  if (one == explain::ValueError::None) check(value == expected);
  return 0;
}
