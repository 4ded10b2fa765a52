// The learner's sources as tris-check reads them, and what it looks for in
// their text: the functions they define, the standard headers they include.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace check {

struct Source {
  std::string path;  // as given
  std::string text;
};

// Each file read whole, up to a limit; nullopt with the offending file and
// the reason in error.
std::optional<std::vector<Source>> readSources(const std::vector<std::string>& paths,
                                               std::string& error);

// Whether any source says noexcept.
bool saysNoexcept(const std::vector<Source>& sources);

// Where sources define name with a signature of their own: the text of the
// definition's first line, as it may be shown, and its place, if it is
// there at all.
std::optional<std::pair<std::string, std::string>> definitionOf(const std::vector<Source>& sources,
                                                                std::string_view name);

// The standard headers that sources include, as "#include <name>\n" lines,
// so that they can be included ahead of the macro that makes long another
// type; the library's own are left out.
std::string standardIncludes(const std::vector<Source>& sources);

}  // namespace check
