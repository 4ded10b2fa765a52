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

// Why the words of text are not a table for the page, or "".
std::string refusal(const explain::ReadResult& read) {
  const std::size_t limit = explain::kPictureLimit;
  if (read.error != explain::ValueError::None) {
    const std::string why = read.error == explain::ValueError::OutOfRange
                                ? "out of this page's range, " + explain::decimal(LONG_MIN) +
                                      " to " + explain::decimal(LONG_MAX)
                                : explain::describe(read.error);
    return "value " + explain::decimal(read.values.size() + 1) + ": " + why + ": " +
           explain::quoted(read.word, read.truncated);
  }
  if (read.values.size() > limit) {
    return "value " + explain::decimal(limit + 1) + ": " +
           explain::tooMany("page", read.values.size(), limit);
  }
  return "";
}

}  // namespace

// Sorts the values of text with the merge sort, or with the insertion sort if
// insertion is not 0. Returns, in memory from malloc that the caller frees,
// the sort's steps as JSON Lines (the first byte then is '{'), or the one
// line that says why the text is refused; null if memory runs out.
extern "C" EMSCRIPTEN_KEEPALIVE char* trisSteps(const char* text, int insertion) {
  explain::ReadResult read = explain::readValues(std::string_view(text), explain::kPictureLimit);
  const std::string why = refusal(read);
  if (!why.empty()) return copyOf(why);
  char* steps = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&steps, &size);
  if (out == nullptr) return nullptr;
  explain::writeSteps(read.values.data(), read.values.size(),
                      insertion != 0 ? explain::Sort::Insertion : explain::Sort::Merge, out);
  if (std::fclose(out) != 0) {
    std::free(steps);
    return nullptr;
  }
  return steps;
}
