#include "quote.hpp"

#include <cstdio>

namespace common {

namespace {

// The length of the valid UTF-8 sequence at the start of bytes, with its
// code point in code; 0 if none starts there. cut is set when bytes end
// inside a sequence that is valid as far as it goes. The bounds of each
// continuation byte are those of Unicode's table of well-formed sequences,
// which leave out overlong forms, surrogates and what lies past U+10FFFF.
std::size_t utf8Sequence(std::string_view bytes, char32_t& code, bool& cut) noexcept {
  cut = false;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k == bytes.size()) {
      cut = true;
      return 0;
    }
    const unsigned next = byte(k);
    if (next < low || next > high) return 0;
    code = code << 6 | (next & 0x3fU);
    low = 0x80;
    high = 0xbf;
  }
  return length;
}

// The characters past ASCII that a quote escapes (see quoted), as ranges.
struct CodeRange {
  char32_t first, last;
};
constexpr CodeRange kEscaped[] = {
    {0x80, 0xa0},     {0xad, 0xad},     {0x61c, 0x61c},     {0x180e, 0x180e},
    {0x2007, 0x2007}, {0x200b, 0x200f}, {0x2028, 0x202f},   {0x2060, 0x206f},
    {0xfeff, 0xfeff}, {0xfff9, 0xfffb}, {0xe0000, 0xe007f},
};

bool escaped(char32_t code) noexcept {
  for (const CodeRange& range : kEscaped) {
    if (code >= range.first && code <= range.last) return true;
  }
  return false;
}

// Appends text escaped as quoted() says, the quote and the backslash too if
// quoting; at most width characters, and whether text was cut there.
bool appendEscaped(std::string& out, std::string_view text, bool quoting, bool truncated,
                   std::size_t width) {
  std::size_t at = 0;
  for (std::size_t characters = 0; at < text.size(); ++characters) {
    if (characters == width) return true;
    const std::string_view rest = text.substr(at);
    char32_t code = 0;
    bool cut = false;
    const std::size_t length = utf8Sequence(rest, code, cut);
    // The start of a character that the cut of a long word took the end of.
    if (cut && truncated) break;
    char escape[16];
    if (length == 0 || code < 0x20 || code == 0x7f) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(rest[0]));
      out += escape;
      ++at;
      continue;
    }
    if (quoting && (code == '\'' || code == '\\')) {
      out += '\\';
      out += static_cast<char>(code);
    } else if (escaped(code)) {
      std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(code));
      out += escape;
    } else {
      out.append(rest.substr(0, length));
    }
    at += length;
  }
  return false;
}

}  // namespace

std::size_t characterLength(std::string_view bytes) noexcept {
  if (bytes.empty()) return 0;
  char32_t code = 0;
  bool cut = false;
  const std::size_t length = utf8Sequence(bytes, code, cut);
  return length == 0 ? 1 : length;
}

std::string quoted(std::string_view word, bool truncated) {
  std::string text = "'";
  appendEscaped(text, word, true, truncated, std::string_view::npos);
  if (truncated) text += "...";
  text += '\'';
  return text;
}

std::string shown(std::string_view line, std::size_t width) {
  std::string text;
  if (appendEscaped(text, line, false, false, width)) text += "\u2026";
  return text;
}

}  // namespace common
