/*
 * Writes JSON strings byte by byte onto the end of the caller's string.
 */
#include "json_string.hpp"

namespace common {

void appendJsonString(std::string& line, std::string_view text) {
  line += '"';
  for (const char c : text) {
    // Unsigned, since a negative char would pass for a control below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      line += '\\';
      line += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      static constexpr char kHex[] = "0123456789abcdef";
      line += "\\u00";
      line += kHex[byte >> 4];
      line += kHex[byte & 15];
    } else {
      line += c;
    }
  }
  line += '"';
}

std::string jsonString(std::string_view text) {
  std::string line;
  appendJsonString(line, text);
  return line;
}

}  // namespace common
