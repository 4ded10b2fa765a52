// How many values a picture or a page holds.
#pragma once

#include <cstddef>
#include <string>

#include "text.hpp"

namespace explain {

// The most values a picture or a page holds: wider ones stop being readable.
constexpr std::size_t kPictureLimit = 64;

// Why count values are refused where a holder ("picture", "page") holds at
// most limit.
inline std::string tooMany(const char* holder, std::size_t count, std::size_t limit) {
  return std::string("too many values for a ") + holder + " (" + decimal(count) + ", at most " +
         decimal(limit) + ")";
}

}  // namespace explain
