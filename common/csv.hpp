// CSV (RFC 4180), as the programs write it for a spreadsheet: the same rules
// as the page's Class results.
#pragma once

#include <string>
#include <string_view>

namespace common {

// A cell of text: quoted when it holds a quote, a comma or a line break;
// and one that a spreadsheet would take for a formula (it starts with =, +,
// -, @, a tab or a carriage return) starts with an apostrophe, which makes
// it text.
std::string csvCell(std::string_view text);

// The end of a row: CR LF.
inline constexpr std::string_view kCsvRowEnd = "\r\n";

// UTF-8's byte order mark, first in a file, for the spreadsheets that need
// it to read UTF-8.
inline constexpr std::string_view kCsvByteOrderMark = "\xef\xbb\xbf";

}  // namespace common
