/*
 * Picks the language from the environment's locale variables.
 */
#include "language.hpp"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace common {

Language languageOfEnvironment() noexcept {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    // The first variable with a value decides: LC_ALL=C gives English even with LANG=fr_FR.
    return std::strncmp(value, "fr", 2) == 0 ? Language::French : Language::English;
  }
  return Language::English;
}

}  // namespace common
