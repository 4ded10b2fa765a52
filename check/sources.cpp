#include "sources.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "process.hpp"
#include "quote.hpp"

namespace check {
namespace {

constexpr std::size_t kSourceLimit = std::size_t{4} << 20;

bool identifier(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
}

}  // namespace

std::optional<std::vector<Source>> readSources(const std::vector<std::string>& paths,
                                               std::string& error) {
  std::vector<Source> sources;
  for (const std::string& path : paths) {
    std::string why;
    auto text = readFile(path, kSourceLimit, why);
    if (!text) {
      error = common::shown(path) + ": cannot read it: " + why;
      return std::nullopt;
    }
    sources.push_back({path, std::move(*text)});
  }
  return sources;
}

bool saysNoexcept(const std::vector<Source>& sources) {
  return std::any_of(sources.begin(), sources.end(),
                     [](const Source& s) { return s.text.find("noexcept") != std::string::npos; });
}

std::optional<std::pair<std::string, std::string>> definitionOf(const std::vector<Source>& sources,
                                                                std::string_view name) {
  for (const Source& s : sources) {
    const std::string& t = s.text;
    for (std::size_t at = t.find(name); at != std::string::npos; at = t.find(name, at + 1)) {
      if (at > 0 && identifier(t[at - 1])) continue;
      std::size_t k = at + name.size();
      if (k < t.size() && identifier(t[k])) continue;
      while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k])) != 0)
        ++k;
      if (k >= t.size() || t[k] != '(') continue;
      int depth = 0;
      for (; k < t.size(); ++k) {
        if (t[k] == '(') ++depth;
        if (t[k] == ')' && --depth == 0) break;
      }
      std::size_t after = k + 1;
      while (after < t.size()) {
        if (std::isspace(static_cast<unsigned char>(t[after])) != 0) {
          ++after;
        } else if (t.compare(after, 8, "noexcept") == 0) {
          after += 8;
        } else {
          break;
        }
      }
      if (after >= t.size() || t[after] != '{') continue;
      const std::size_t lineStart =
          t.rfind('\n', at) == std::string::npos ? 0 : t.rfind('\n', at) + 1;
      std::string declaration = t.substr(lineStart, k + 1 - lineStart);
      std::replace(declaration.begin(), declaration.end(), '\n', ' ');
      const auto line = std::count(t.begin(), t.begin() + static_cast<long>(at), '\n') + 1;
      const std::size_t begin = declaration.find_first_not_of(" \t");
      return std::pair{common::shown(declaration.substr(begin == std::string::npos ? 0 : begin)),
                       s.path + ":" + std::to_string(line)};
    }
  }
  return std::nullopt;
}

std::string standardIncludes(const std::vector<Source>& sources) {
  std::set<std::string> names;
  for (const Source& s : sources) {
    std::istringstream lines(s.text);
    std::string line;
    while (std::getline(lines, line)) {
      const std::size_t hash = line.find_first_not_of(" \t");
      if (hash == std::string::npos || line[hash] != '#') continue;
      const std::size_t word = line.find_first_not_of(" \t", hash + 1);
      if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
      const std::size_t open = line.find_first_not_of(" \t", word + 7);
      const std::size_t close = open == std::string::npos ? open : line.find('>', open);
      if (open == std::string::npos || line[open] != '<' || close == std::string::npos) continue;
      const std::string name = line.substr(open + 1, close - open - 1);
      const bool plain = !name.empty() && name.find_first_not_of(
                                              "abcdefghijklmnopqrstuvwxyz"
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789_./+-") == std::string::npos;
      if (plain && name.rfind("tris/", 0) != 0) names.insert(name);
    }
  }
  std::string text;
  for (const std::string& name : names)
    text += "#include <" + name + ">\n";
  return text;
}

}  // namespace check
