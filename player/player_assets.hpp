// The player's files, embedded when the project is built: each one's bytes,
// NUL-terminated, and for the style and the scripts the
// Content-Security-Policy source that allows it inline ('sha256-...', quotes
// included).
#pragma once

namespace explain::assets {

extern const char kPlayerHtml[];
extern const char kPlayerCss[];
extern const char kPlayerCssHash[];
extern const char kListingJs[];
extern const char kListingJsHash[];
extern const char kTextJs[];
extern const char kTextJsHash[];
extern const char kReplayJs[];
extern const char kReplayJsHash[];
extern const char kPlayerJs[];
extern const char kPlayerJsHash[];

}  // namespace explain::assets
