// The page tris-explain writes, put together when the project is built
// (player/page.html): everything before its title, from the title to its
// steps, and after the steps, each NUL-terminated. The policy in its head
// allows exactly the scripts and the style it holds.
#pragma once

namespace explain::assets {

extern const char kPageHead[];
extern const char kPageBody[];
extern const char kPageEnd[];

}  // namespace explain::assets
