// A text as a terminal shows it, on one line and unable to hide or reorder
// what is around it: every program's error messages and every line of a
// learner's or a compiler's that tris-check repeats go through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// A word quoted for an error message, in UTF-8 and on one line, as a
// terminal shows it: valid UTF-8 stands as it is, save what a terminal would
// not show, or would let reorder or hide the text around it. Escaped:
// - the quote and the backslash, as \' and \\;
// - each byte that is not part of valid UTF-8 (a stray continuation byte, a
//   sequence cut short, overlong, a surrogate or past U+10FFFF), and each
//   ASCII control (U+0000 to U+001F, U+007F), as \xNN, NN the byte in
//   lower-case hexadecimal: '\xe2\x88', '\x09';
// - as \u{X}, X the code point in lower-case hexadecimal without leading
//   zeros ('\u{a0}', '\u{202e}'): the C1 controls U+0080 to U+009F; the
//   no-break spaces U+00A0, U+2007 and U+202F, which pass for spaces; the
//   characters that draw nothing: U+00AD, U+180E, U+200B to U+200D, U+FEFF,
//   U+FFF9 to U+FFFB, the tags U+E0000 to U+E007F, and U+2060 to U+206F;
//   those that reorder the text around them, the bidirectional controls
//   U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069; and the
//   line and paragraph separators U+2028 and U+2029.
// With truncated, word is only the start of a longer one: a character that
// the cut left incomplete at its end is dropped, and "..." follows.
std::string quoted(std::string_view word, bool truncated = false);

// A line escaped as quoted() escapes a word, but for the quote and the
// backslash, which stand as they are, and without the quotes: a line of a
// compiler's or of a learner's output, shown as it was written. At most
// width characters of it are shown, then "…" if more follow.
std::string shown(std::string_view line, std::size_t width = 80);

// The length of the character that bytes start with: of its valid UTF-8
// sequence, or 1 for a byte that starts none; 0 for no bytes.
std::size_t characterLength(std::string_view bytes) noexcept;

}  // namespace common
