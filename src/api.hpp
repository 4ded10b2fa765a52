// Marks the library's public functions: the only symbols its shared build
// exports, since everything else is built with hidden visibility.
#pragma once

#if defined(__GNUC__)
#define TRIS_API __attribute__((visibility("default")))
#else
#define TRIS_API
#endif
