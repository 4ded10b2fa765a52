/*
 * Makes one CSV cell: the apostrophe goes in first, so that the quotes then enclose it too.
 */
#include "csv.hpp"

namespace common {

std::string csvCell(std::string_view text) {
  std::string safe;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    safe = "'";
  safe.append(text);
  if (safe.find_first_of("\"\r\n,") == std::string::npos) return safe;
  std::string quoted = "\"";
  for (const char ch : safe) {
    // A quote is doubled: a"b becomes "a""b".
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + "\"";
}

}  // namespace common
