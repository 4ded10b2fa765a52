// JSON strings (RFC 8259), as every program of the project writes them.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Appends text to line as a JSON string. Besides what JSON requires, '<',
// '>' and '&' are escaped, so that a line can stand inside an HTML script
// element as it is. Bytes past ASCII are copied as they are.
void appendJsonString(std::string& line, std::string_view text);

// text as a JSON string, as appendJsonString writes it.
std::string jsonString(std::string_view text);

}  // namespace common
