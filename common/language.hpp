// The language the programs speak: English, or French where the
// environment asks for it.
#pragma once

namespace common {

enum class Language { English, French };

// The language of LC_ALL, else LC_MESSAGES, else LANG (the first of them set
// and not empty): French when it starts with "fr", else English.
Language languageOfEnvironment() noexcept;

}  // namespace common
