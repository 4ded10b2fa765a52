// Checks tris-explain's reading of values on arbitrary bytes against a
// reference written differently: split at the six whitespace bytes, the
// comma and the no-break spaces U+00A0 and U+202F in UTF-8, after a byte
// order mark that starts the text, if any, accept a word
// of an optional sign (U+2212 read as '-') and digits whose strtol does not
// overflow. Either both give the same values, or both refuse the same first
// word on the same line, for the same reason; with a limit, the value past
// it is refused as well, unless a word before it is. Then the quote of the
// whole input: read back, it gives the input, and it is valid UTF-8 holding
// no control, bidirectional control or no-break space.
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
  bool tooMany = false;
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

// How many bytes of the separator that text starts at at, or 0.
std::size_t separatorAt(std::string_view text, std::size_t at) {
  for (const std::string_view separator : {"\u00a0", "\u202f"}) {
    if (text.substr(at, separator.size()) == separator) return separator.size();
  }
  return text[at] != '\0' && std::strchr(" \t\n\r\v\f,", text[at]) != nullptr ? 1 : 0;
}

Reference referenceRead(std::string_view text, std::size_t limit) {
  Reference ref;
  std::size_t line = 1;
  // A byte order mark that starts the text is none of its words.
  std::size_t at = text.substr(0, 3) == "\ufeff" ? 3 : 0;
  while (at < text.size()) {
    if (const std::size_t skip = separatorAt(text, at)) {
      if (text[at] == '\n') ++line;
      at += skip;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && separatorAt(text, end) == 0)
      ++end;
    const std::string word(text.substr(at, end - at));
    long value = 0;
    const explain::ValueError error = referenceValue(word, value);
    if (error != explain::ValueError::None || ref.values.size() == limit) {
      ref.error = error;
      ref.tooMany = error == explain::ValueError::None;
      ref.word = word;
      ref.line = line;
      return ref;
    }
    ref.values.push_back(value);
    at = end;
  }
  return ref;
}

// The code point of the UTF-8 character at the start of text and its
// length, worked out from the count of the lead byte's high bits; 0 if it
// is not one that Unicode allows.
std::size_t decode(std::string_view text, std::uint32_t& code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  while (length < 8 && (lead & (0x80U >> length)) != 0)
    ++length;
  if (length == 0) {
    code = lead;
    return 1;
  }
  if (length == 1 || length > 4 || length > text.size()) return 0;
  code = lead & (0x7fU >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xc0U) != 0x80) return 0;
    code = code << 6 | (next & 0x3fU);
  }
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

// Whether bytes are the start of a character that Unicode allows, cut short:
// some bytes after them would make it whole.
bool splitCharacter(std::string_view bytes) {
  std::uint32_t code = 0;
  if (decode(bytes, code) != 0) return false;
  for (const char next : {'\x80', '\x90', '\xa0'}) {
    std::string whole(bytes);
    whole += next;
    while (whole.size() < 4 && decode(whole, code) == 0)
      whole += '\x80';
    if (decode(whole, code) == whole.size()) return true;
  }
  return false;
}

// Reads a quote back, checking that what it shows as it is can be shown:
// the word it quotes, which ends in "..." if cut.
std::string unquote(std::string_view text, bool cut) {
  check(text.size() >= 2 && text.front() == '\'' && text.back() == '\'');
  text = text.substr(1, text.size() - 2);
  if (cut) {
    check(text.size() >= 3 && text.substr(text.size() - 3) == "...");
    text.remove_suffix(3);
  }
  std::string word;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\\') {
      check(at + 1 < text.size());
      const char kind = text[at + 1];
      if (kind == '\\' || kind == '\'') {
        word += kind;
        at += 2;
      } else if (kind == 'x') {
        word += static_cast<char>(
            std::strtoul(std::string(text.substr(at + 2, 2)).c_str(), nullptr, 16));
        at += 4;
      } else {
        check(kind == 'u' && text.substr(at + 2, 1) == "{");
        const std::size_t close = text.find('}', at);
        check(close != std::string_view::npos);
        const auto code = static_cast<std::uint32_t>(
            std::strtoul(std::string(text.substr(at + 3, close - at - 3)).c_str(), nullptr, 16));
        // Written back in UTF-8.
        if (code < 0x800) {
          word += static_cast<char>(0xc0 | code >> 6);
        } else if (code < 0x10000) {
          word += static_cast<char>(0xe0 | code >> 12);
          word += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        } else {
          word += static_cast<char>(0xf0 | code >> 18);
          word += static_cast<char>(0x80 | (code >> 12 & 0x3f));
          word += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        }
        word += static_cast<char>(0x80 | (code & 0x3f));
        at = close + 1;
      }
      continue;
    }
    std::uint32_t code = 0;
    const std::size_t length = decode(text.substr(at), code);
    check(length != 0 && code >= 0x20 && code != 0x7f && !(code >= 0x80 && code <= 0xa0) &&
          code != 0x2007 && code != 0x202f && !(code >= 0x200b && code <= 0x200f) &&
          !(code >= 0x2028 && code <= 0x202e) && !(code >= 0x2066 && code <= 0x2069) &&
          code != 0xfeff && code != '\'');
    word.append(text.substr(at, length));
    at += length;
  }
  return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // No limit, and one that the input's first byte chooses among small ones.
  const std::size_t limit = size == 0 ? 1 : data[0] % 8;
  for (const std::size_t most : {std::size_t{0}, limit}) {
    const explain::ReadResult got = explain::readValues(text, most);
    const Reference want = referenceRead(text, most == 0 ? SIZE_MAX : most);
    check(got.error == want.error && got.tooMany == want.tooMany);
    if (want.error == explain::ValueError::None && !want.tooMany) {
      check(got.values == want.values);
    } else {
      check(got.line == want.line);
      const std::size_t shown = std::min(want.word.size(), explain::ValueScanner::kShownBytes);
      check(got.word == want.word.substr(0, shown));
      check(got.truncated == (want.word.size() > shown));
    }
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

  // The input quoted whole, and cut short: a cut drops the bytes of a
  // character that it split, at the end, and only those.
  check(unquote(explain::quoted(text), false) == text);
  std::size_t split = 0;
  for (std::size_t k = 1; k <= 3 && k <= text.size() && split == 0; ++k) {
    if (splitCharacter(text.substr(text.size() - k))) split = k;
  }
  check(unquote(explain::quoted(text, true), true) == text.substr(0, text.size() - split));
  return 0;
}
