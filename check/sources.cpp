/*
 * Loads the learner's files and answers questions about them from their text alone, without
 * preprocessing or parsing it. readSources makes the list of sources that most of the other
 * functions search. Definitions are found by definitionIn, which definitionText and definitionsOf
 * apply to source after source, while scanWords cuts text into words for cIndexType and
 * withPlainLong. Nothing is kept between calls, and macros are not expanded, so a name made by one
 * is not seen.
 */
#include "sources.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "process.hpp"
#include "quote.hpp"

namespace check {
namespace {

bool identifier(char ch) {
  // The cast is needed: isalnum on a negative char is undefined, and bytes beyond ASCII are
  // negative where char is signed.
  return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
}

bool endsWith(std::string_view text, std::string_view end) {
  // The text must be longer than the ending, so a file named just ".c" is not a source.
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<Source::Kind> kindOf(std::string_view path) {
  // The folders are cut off first, so that endsWith measures the name alone and "dir/.c" is
  // refused as well. Case matters below: ".c" is C and ".C" is C++.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  if (endsWith(name, ".c")) return Source::Kind::C;
  for (const char* end : {".cpp", ".cc", ".cxx", ".C"}) {
    if (endsWith(name, end)) return Source::Kind::Cxx;
  }
  for (const char* end : {".h", ".hpp", ".hh", ".hxx"}) {
    if (endsWith(name, end)) return Source::Kind::Header;
  }
  return std::nullopt;
}

namespace {

// The words of text, with what lies between them: a word is an
// identifier, anything else is passed to other as it is. Comments, string
// and character literals are passed whole to other.
template <class Word, class Other>
void scanWords(std::string_view t, Word word, Other other) {
  // Each character goes to exactly one of the two callbacks, in order, so joining the pieces gives
  // the text back. The pieces are views into t and last no longer than its characters.
  std::size_t at = 0;
  while (at < t.size()) {
    const char ch = t[at];
    std::size_t end = at + 1;
    if (identifier(ch) && std::isdigit(static_cast<unsigned char>(ch)) == 0) {
      while (end < t.size() && identifier(t[end]))
        ++end;
      word(t.substr(at, end - at));
      at = end;
      continue;
    }
    if (ch == '/' && at + 1 < t.size() && t[at + 1] == '/') {
      // The line feed is left out of the comment and comes as a piece of its own. A comment with
      // no end gives npos, which is brought back to the end of the text below.
      end = t.find('\n', at);
    } else if (ch == '/' && at + 1 < t.size() && t[at + 1] == '*') {
      end = t.find("*/", at + 2);
      end = end == std::string_view::npos ? end : end + 2;
    } else if (ch == '"' || ch == '\'') {
      // A backslash takes the next character with it, so \" does not end a string. A literal left
      // open ends with its line, which keeps a stray quote from swallowing the rest of the text.
      while (end < t.size() && t[end] != ch && t[end] != '\n')
        end += t[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, t.size());
    } else if (std::isdigit(static_cast<unsigned char>(ch)) != 0) {
      // A number is taken with its suffix, so the letters of 10UL are never seen as a word.
      while (end < t.size() && (identifier(t[end]) || t[end] == '.'))
        ++end;
    }
    end = std::min(end, t.size());
    other(t.substr(at, end - at));
    at = end;
  }
}

// Declared ahead for cIndexType; its body comes after definitionIn, which it calls.
std::optional<std::pair<std::string, std::string>> definitionText(
    const std::vector<Source>& sources, std::string_view name);

bool isTypeWord(std::string_view w) {
  // Qualifiers count as well, so that "const unsigned long" is one run. size_t does not, and
  // cIndexType tests for it separately.
  return w == "long" || w == "int" || w == "signed" || w == "unsigned" || w == "short" ||
         w == "char" || w == "const" || w == "volatile" || w == "register";
}

}  // namespace

// Only C sources are searched. For "void f(long t[], const size_t n)" the words of the last
// parameter are const, size_t and n; n is dropped as its name, and the result is "unsigned long".
std::optional<std::string> cIndexType(const std::vector<Source>& sources, std::string_view name) {
  std::vector<Source> c;
  for (const Source& s : sources) {
    if (s.kind == Source::Kind::C) c.push_back(s);
  }
  const auto definition = definitionText(c, name);
  if (!definition) return std::nullopt;
  // The last parameter: a size, of the type of every index.
  const std::string& d = definition->first;
  const std::size_t close = d.rfind(')');
  const std::size_t comma = d.rfind(',', close);
  // A function with fewer than two parameters has no comma and gives no type.
  if (close == std::string::npos || comma == std::string::npos) return std::nullopt;
  std::vector<std::string_view> words;
  const std::string_view parameter = std::string_view(d).substr(comma + 1, close - comma - 1);
  scanWords(
      parameter, [&words](std::string_view w) { words.push_back(w); }, [](std::string_view) {});
  // The last word is the parameter's name unless it is itself a type, as in a parameter left
  // unnamed.
  if (!words.empty() && !isTypeWord(words.back()) && words.back() != "size_t") words.pop_back();
  int longs = 0;
  bool isUnsigned = false;
  bool size = false;
  for (const std::string_view w : words) {
    if (w == "size_t") {
      size = true;
    } else if (w == "short" || w == "char" || !isTypeWord(w)) {
      // A type named in another way, such as a typedef, is not looked up: no answer is given
      // rather than a wrong one.
      return std::nullopt;
    }
    longs += w == "long";
    isUnsigned = isUnsigned || w == "unsigned";
  }
  // An unsigned long long has two longs, so it passes this test and the next and is refused by the
  // one after.
  if (size || (isUnsigned && longs == 1)) return "unsigned long";
  if (longs == 1) return "long";
  if (longs > 1) return std::nullopt;
  return isUnsigned ? "unsigned" : "int";
}

std::string withPlainLong(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The run of type words seen last, and the text between them, held back
  // until it ends.
  std::vector<std::string_view> run;
  std::string held;
  // Ends the run: writes it either rewritten or exactly as it was held, then empties both. With no
  // run it writes nothing, so it can be called before every other piece. "const unsigned long int
  // n" becomes "const tris_unsigned_long n".
  const auto flush = [&] {
    const auto count = [&run](std::string_view w) { return std::count(run.begin(), run.end(), w); };
    const auto longs = count("long");
    const bool other = count("short") + count("char") > 0;
    const bool isUnsigned = count("unsigned") > 0;
    // The type said once: long, or a name that the macro does not touch
    // for the integer types whose names hold long, which are not values.
    std::string_view type;
    // A long alone needs no change and is left as it stands, and so is "long double", whose second
    // word is not a type word here.
    if (!other && longs == 1 && !isUnsigned && count("int") + count("signed") > 0) type = "long";
    if (!other && longs == 1 && isUnsigned) type = "tris_unsigned_long";
    if (!other && longs == 2) type = isUnsigned ? "tris_unsigned_long_long" : "tris_long_long";
    if (!type.empty()) {
      // The qualifiers kept.
      for (const std::string_view w : run) {
        if (w == "const" || w == "volatile" || w == "register") out.append(w).append(" ");
      }
      out += type;
      // The line feeds of what is replaced, so that lines stay where they
      // were, and the space after it.
      const std::size_t last = held.find_last_not_of(" \t\n") + 1;
      // "long\nint x" becomes "long", a line feed, then " x": what follows keeps its line number.
      out.append(static_cast<std::size_t>(
                     std::count(held.begin(), held.begin() + static_cast<long>(last), '\n')),
                 '\n');
      out.append(held, last, std::string::npos);
    } else {
      out += held;
    }
    run.clear();
    held.clear();
  };
  scanWords(
      text,
      [&](std::string_view w) {
        if (isTypeWord(w)) {
          run.push_back(w);
          held.append(w);
          return;
        }
        flush();
        out.append(w);
      },
      [&](std::string_view other) {
        // Blanks do not end a run, as the type may go on after them; they are held until it is
        // known whether the words around them are replaced.
        if (!run.empty() && other.find_first_not_of(" \t\n") == std::string_view::npos) {
          held.append(other);
          return;
        }
        flush();
        out.append(other);
      });
  // Without this, a text that ends in a type word would lose it.
  flush();
  return out;
}

std::vector<std::string> quotedIncludes(std::string_view text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string_view::npos || line[hash] != '#') continue;
    const std::size_t word = line.find_first_not_of(" \t", hash + 1);
    // A longer word such as include_next also gets past this comparison, but its next character is
    // not a quote, so the line is dropped below.
    if (word == std::string_view::npos || line.compare(word, 7, "include") != 0) continue;
    const std::size_t open = line.find_first_not_of(" \t", word + 7);
    if (open == std::string_view::npos || line[open] != '"') continue;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) continue;
    const std::string_view name = line.substr(open + 1, close - open - 1);
    // A name with a folder in it is left out; repeated names are kept, in the order of the text.
    if (!name.empty() && name.find('/') == std::string_view::npos) names.emplace_back(name);
  }
  return names;
}

std::optional<std::vector<Source>> readSources(const std::vector<std::string>& paths,
                                               const Text& text, std::string& error) {
  std::vector<Source> sources;
  for (const std::string& path : paths) {
    // The kind is settled before the file is read, and the first path that fails ends the whole
    // reading: the caller gets all the sources or none.
    const std::optional<Source::Kind> kind = kindOf(path);
    if (!kind) {
      error = fill(text.notASource, {common::shown(path)});
      return std::nullopt;
    }
    std::string why;
    // One byte more than the limit is asked for, so that a file that is too long gives a text
    // longer than kSourceLimit instead of one that seems to fit. The length is not tested here.
    auto read = readFile(path, kSourceLimit + 1, why);
    if (!read) {
      error = fill(text.cannotRead, {common::shown(path), why});
      return std::nullopt;
    }
    sources.push_back({path, std::move(*read), *kind});
  }
  return sources;
}

bool saysNoexcept(const std::vector<Source>& sources) {
  // A plain search, so the word in a comment or inside a longer name counts too.
  return std::any_of(sources.begin(), sources.end(),
                     [](const Source& s) { return s.text.find("noexcept") != std::string::npos; });
}

namespace {

// The definition of name, as its text has it on one line, whole, and where
// it is, in s; nullopt if s does not define it.
std::optional<std::pair<std::string, std::string>> definitionIn(const Source& s,
                                                                std::string_view name) {
  const std::string& t = s.text;
  for (std::size_t at = t.find(name); at != std::string::npos; at = t.find(name, at + 1)) {
    // The name must stand as a whole word: for fusion, this line passes over my_fusion and the
    // next test passes over fusion2.
    if (at > 0 && identifier(t[at - 1])) continue;
    std::size_t k = at + name.size();
    if (k < t.size() && identifier(t[k])) continue;
    while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k])) != 0)
      ++k;
    if (k >= t.size() || t[k] != '(') continue;
    // Counting the depth finds the parenthesis that closes the parameters even when one of them
    // holds its own, such as a pointer to a function. If none closes, k reaches the end and the
    // candidate is dropped below.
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
    // Only a body makes a definition: a prototype or a call has something else here, such as ';',
    // and the search goes on with the next occurrence.
    if (after >= t.size() || t[after] != '{') continue;
    const std::size_t lineStart =
        t.rfind('\n', at) == std::string::npos ? 0 : t.rfind('\n', at) + 1;
    std::string declaration = t.substr(lineStart, k + 1 - lineStart);
    std::replace(declaration.begin(), declaration.end(), '\n', ' ');
    const auto line = std::count(t.begin(), t.begin() + static_cast<long>(at), '\n') + 1;
    const std::size_t begin = declaration.find_first_not_of(" \t");
    return std::pair{declaration.substr(begin == std::string::npos ? 0 : begin),
                     s.path + ":" + std::to_string(line)};
  }
  return std::nullopt;
}

// The first of the sources' definitions of name.
std::optional<std::pair<std::string, std::string>> definitionText(
    const std::vector<Source>& sources, std::string_view name) {
  // The order of the sources decides when several define the name.
  for (const Source& s : sources) {
    auto found = definitionIn(s, name);
    if (found) return found;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> definitionsOf(const std::vector<Source>& sources, std::string_view name) {
  std::vector<std::string> where;
  for (const Source& s : sources) {
    // definitionIn stops at its first find, so a source adds one place at most.
    auto found = definitionIn(s, name);
    if (found) where.push_back(common::shown(found->second));
  }
  return where;
}

std::optional<std::pair<std::string, std::string>> definitionOf(const std::vector<Source>& sources,
                                                                std::string_view name) {
  auto found = definitionText(sources, name);
  // The declaration is made fit for display only here; cIndexType reads it unchanged through
  // definitionText.
  if (found) found->first = common::shown(found->first);
  return found;
}

std::string standardIncludes(const std::vector<Source>& sources) {
  // A set, so that a header named by several sources is included once, in sorted order.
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
      // The name is written back into an include line below, so only characters usual in header
      // names are let through; "bits/stdc++.h" passes, a name with a space does not.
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
