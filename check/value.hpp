// The element type that stands for long in a learner's sources when
// tris-check builds them a second time, included ahead of them: the same
// size as a long, it holds a token, the identity of a value of the table,
// whose number the checking main keeps, and counts the comparisons and the
// writes made with it, so that the order of equal values and the work done
// are seen. A source that does not build so is checked on plain values.
#pragma once

// The headers of the C library a learner's source may include, first, so
// that none of them sees the macro at the end; tris-check puts those their
// sources include before this text.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Kept by the checking main.
extern "C" long trisValueOf(long token);
extern "C" long trisNewToken(long value);
extern "C" void trisCounted(int comparison, const void* where);

struct tris_value {
  long token;

  tris_value() = default;
  tris_value(long long value) : token(trisNewToken(static_cast<long>(value))) {}
  tris_value(const tris_value&) = default;
  tris_value& operator=(const tris_value& other) {
    trisCounted(0, this);
    token = other.token;
    return *this;
  }
  operator long long() const { return trisValueOf(token); }
};

inline long trisCompared(const tris_value& a, const tris_value& b) {
  trisCounted(1, &a);
  const long x = trisValueOf(a.token);
  const long y = trisValueOf(b.token);
  return x < y ? -1 : x > y ? 1 : 0;
}
inline bool operator<(const tris_value& a, const tris_value& b) {
  return trisCompared(a, b) < 0;
}
inline bool operator<=(const tris_value& a, const tris_value& b) {
  return trisCompared(a, b) <= 0;
}
inline bool operator>(const tris_value& a, const tris_value& b) {
  return trisCompared(a, b) > 0;
}
inline bool operator>=(const tris_value& a, const tris_value& b) {
  return trisCompared(a, b) >= 0;
}
inline bool operator==(const tris_value& a, const tris_value& b) {
  return trisCompared(a, b) == 0;
}
inline bool operator!=(const tris_value& a, const tris_value& b) {
  return trisCompared(a, b) != 0;
}

#ifndef TRIS_HARNESS
#define long tris_value
#endif
