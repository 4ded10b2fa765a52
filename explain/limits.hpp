// How many values a picture or a page holds.
#pragma once

#include <cstddef>
#include <string>

#include "text.hpp"

namespace explain {

// The most values a picture or a page holds: wider ones stop being readable.
constexpr std::size_t kPictureLimit = 64;

// Why a value past limit is refused where a holder ("picture", "page")
// holds at most limit: reading stops at that value, so that how many follow
// is never known.
inline std::string tooMany(const char* holder, std::size_t limit) {
  return std::string("too many values for a ") + holder + " (more than " + decimal(limit) + ")";
}

}  // namespace explain
