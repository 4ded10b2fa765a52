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
#include "mistakes.hpp"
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

explain::Sort sortOf(int insertion) {
  return insertion != 0 ? explain::Sort::Insertion : explain::Sort::Merge;
}

// The values of text, sorted by run, written by write; in memory from malloc
// that the caller frees, or null if memory runs out.
template <class Writer>
char* sorted(const char* text, const explain::Run& run, Writer write) {
  explain::ReadResult read = explain::readValues(std::string_view(text), explain::kPictureLimit);
  const std::string why = refusal(read);
  if (!why.empty()) return copyOf(why);
  char* steps = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&steps, &size);
  if (out == nullptr) return nullptr;
  write(read.values.data(), read.values.size(), run, out);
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
  return sorted(text, sortOf(insertion), explain::writeSteps);
}

// As trisSteps, but only the steps' last line: the sorted table and the
// sort's work counted.
extern "C" EMSCRIPTEN_KEEPALIVE char* trisCounts(const char* text, int insertion) {
  return sorted(text, sortOf(insertion), explain::writeCounts);
}

// As trisSteps, but the run of the mistake named name (as tris-explain
// --mistake takes it), of the sort it is a mistake in: every line names it,
// and every step gives the table after it. A name that is no mistake's is
// refused as {"refused":"unknownMistake"}.
extern "C" EMSCRIPTEN_KEEPALIVE char* trisMistakeSteps(const char* text, const char* name) {
  const mistakes::Mistake* mistake = mistakes::find(name);
  if (mistake == nullptr) return copyOf("{\"refused\":\"unknownMistake\"}");
  return sorted(text, explain::Run(sortOf(mistake->insertion ? 1 : 0), mistake),
                explain::writeSteps);
}
