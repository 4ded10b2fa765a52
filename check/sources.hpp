// The learner's sources as tris-check reads them, and what it looks for in
// their text: the functions they define, the standard headers they include.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text.hpp"

namespace check {

struct Source {
  // By the name's ending: .c is C; .cpp, .cc, .cxx and .C are C++; .h, .hpp,
  // .hh and .hxx are headers, which the sources include, never compiled.
  enum class Kind { C, Cxx, Header };
  std::string path;  // as given
  std::string text;
  Kind kind = Kind::Cxx;
};

// The most a source may be: a learner's are a few kilobytes, and one of
// megabytes would cost the compiler seconds and gigabytes.
inline constexpr std::size_t kSourceLimit = std::size_t{1} << 20;

// The kind of a file by its name's ending; nullopt for none of them.
std::optional<Source::Kind> kindOf(std::string_view path);

// Each file read whole, up to a byte past kSourceLimit; nullopt with the
// offending file and the reason in error: a name of none of the kinds above
// is refused unread.
std::optional<std::vector<Source>> readSources(const std::vector<std::string>& paths,
                                               const Text& text, std::string& error);

// Whether any source says noexcept.
bool saysNoexcept(const std::vector<Source>& sources);

// Where sources define name with a signature of their own: the text of the
// definition's first line, as it may be shown, and its place, if it is
// there at all.
std::optional<std::pair<std::string, std::string>> definitionOf(const std::vector<Source>& sources,
                                                                std::string_view name);

// Where each source that defines name does so, as "file:line", the first
// definition of each.
std::vector<std::string> definitionsOf(const std::vector<Source>& sources, std::string_view name);

// The type of the indexes of name as a C source defines it: "int",
// "unsigned", "long" or "unsigned long" (size_t too), read from the
// definition's text; nullopt if no C source defines name, or not with a
// type of these.
std::optional<std::string> cIndexType(const std::vector<Source>& sources, std::string_view name);

// The text as it builds with long standing for another type: each type
// written with long once and otherwise only signed or int ("long int",
// "signed long", "long signed int") as plain "long", which the macro of
// value.hpp can stand for; unsigned long, long long and unsigned long long
// by names of value.hpp's that it leaves alone. Comments, strings and
// characters are left as they are, and so are the lines.
std::string withPlainLong(std::string_view text);

// The quoted includes of text with no folder in their name ("tris.h"):
// the headers beside a source that its counting build takes rewritten.
std::vector<std::string> quotedIncludes(std::string_view text);

// The standard headers that sources include, as "#include <name>\n" lines,
// so that they can be included ahead of the macro that makes long another
// type; the library's own are left out.
std::string standardIncludes(const std::vector<Source>& sources);

}  // namespace check
