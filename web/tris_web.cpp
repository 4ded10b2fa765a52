// The library in the browser: the values of the page's text field, read by
// tris-explain's own reader, sorted by the library's own sorts, their steps
// written as tris-explain's JSON Lines. Compiled to WebAssembly, where long
// is 32 bits.
#include <emscripten/emscripten.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "json.hpp"
#include "limits.hpp"
#include "text.hpp"
#include "values.hpp"

namespace {

char* copyOf(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Why the words of text are not a table for the page, as one JSON object
// that the page words in its own language: {"refused":WHY,"value":N,...},
// WHY "notInteger" or "outOfRange" (with "word", quoted as tris-explain
// quotes it, and the page's "least" and "most" value) or "tooMany" (with
// "most", the most values a page holds: reading stopped at value number
// most + 1); "" if they are.
std::string refusal(const explain::ReadResult& read) {
  const std::size_t limit = explain::kPictureLimit;
  std::string line = "{\"refused\":";
  if (read.error != explain::ValueError::None) {
    line += read.error == explain::ValueError::OutOfRange ? "\"outOfRange\"" : "\"notInteger\"";
    line += ",\"value\":";
    explain::appendDecimal(line, read.values.size() + 1);
    line += ",\"word\":";
    explain::appendJsonString(line, explain::quoted(read.word, read.truncated));
    line += ",\"least\":";
    explain::appendDecimal(line, LONG_MIN);
    line += ",\"most\":";
    explain::appendDecimal(line, LONG_MAX);
  } else if (read.tooMany) {
    line += "\"tooMany\",\"value\":";
    explain::appendDecimal(line, limit + 1);
    line += ",\"most\":";
    explain::appendDecimal(line, limit);
  } else {
    return "";
  }
  return line + "}";
}

// The values of text, sorted by the merge sort or, if insertion is not 0,
// by the insertion sort, written by write; in memory from malloc that the
// caller frees, or null if memory runs out.
template <class Writer>
char* sorted(const char* text, int insertion, Writer write) {
  explain::ReadResult read = explain::readValues(std::string_view(text), explain::kPictureLimit);
  const std::string why = refusal(read);
  if (!why.empty()) return copyOf(why);
  char* steps = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&steps, &size);
  if (out == nullptr) return nullptr;
  write(read.values.data(), read.values.size(),
        insertion != 0 ? explain::Sort::Insertion : explain::Sort::Merge, out);
  if (std::fclose(out) != 0) {
    std::free(steps);
    return nullptr;
  }
  return steps;
}

}  // namespace

// Sorts the values of text, separated by white space or commas, with the
// merge sort, or with the insertion sort if insertion is not 0. Returns, in
// memory from malloc that the caller frees, the sort's steps as JSON Lines
// (the first member of the first line is "event"), or the one line that says
// why the text is refused (its first member "refused"); null if memory runs
// out.
extern "C" EMSCRIPTEN_KEEPALIVE char* trisSteps(const char* text, int insertion) {
  return sorted(text, insertion, explain::writeSteps);
}

// As trisSteps, but only the steps' last line: the sorted table and the
// sort's work counted.
extern "C" EMSCRIPTEN_KEEPALIVE char* trisCounts(const char* text, int insertion) {
  return sorted(text, insertion, explain::writeCounts);
}
