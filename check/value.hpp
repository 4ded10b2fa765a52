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

#include <limits>
#include <type_traits>

// The integer types whose names hold long, as the sources' copies name
// them, out of the macro's reach.
typedef unsigned long tris_unsigned_long;
typedef long long tris_long_long;
typedef unsigned long long tris_unsigned_long_long;

// Kept by the checking main.
extern "C" long trisValueOf(long token);
extern "C" long trisNewToken(long value);
extern "C" int trisCompare(long a, long b);
extern "C" void trisCounted(const void* where);

struct tris_value {
  long token;

  tris_value() = default;
  tris_value(long long value) : token(trisNewToken(static_cast<long>(value))) {}
  tris_value(const tris_value&) = default;
  tris_value& operator=(const tris_value& other) {
    trisCounted(this);
    token = other.token;
    return *this;
  }
  operator long long() const { return trisValueOf(token); }

  // What an index of long does: each result a value of its own.
  tris_value& operator+=(long long d) { return *this = tris_value(*this + d); }
  tris_value& operator-=(long long d) { return *this = tris_value(*this - d); }
  tris_value& operator*=(long long d) { return *this = tris_value(*this * d); }
  tris_value& operator/=(long long d) { return *this = tris_value(*this / d); }
  tris_value& operator%=(long long d) { return *this = tris_value(*this % d); }
  tris_value& operator++() { return *this += 1; }
  tris_value& operator--() { return *this -= 1; }
  tris_value operator++(int) {
    const tris_value before = *this;
    *this += 1;
    return before;
  }
  tris_value operator--(int) {
    const tris_value before = *this;
    *this -= 1;
    return before;
  }
};

inline bool operator<(const tris_value& a, const tris_value& b) {
  return trisCompare(a.token, b.token) < 0;
}
inline bool operator<=(const tris_value& a, const tris_value& b) {
  return trisCompare(a.token, b.token) <= 0;
}
inline bool operator>(const tris_value& a, const tris_value& b) {
  return trisCompare(a.token, b.token) > 0;
}
inline bool operator>=(const tris_value& a, const tris_value& b) {
  return trisCompare(a.token, b.token) >= 0;
}
inline bool operator==(const tris_value& a, const tris_value& b) {
  return trisCompare(a.token, b.token) == 0;
}
inline bool operator!=(const tris_value& a, const tris_value& b) {
  return trisCompare(a.token, b.token) != 0;
}

// A value against a number of the source's (an index of long against 0): a
// comparison of values, not counted. Templates, so that they match better
// than the built-in comparisons of long long that a value converts to.
#define TRIS_MIXED(op)                                                                  \
  template <class N, class = typename std::enable_if<std::is_integral<N>::value>::type> \
  bool operator op(const tris_value& a, N b) {                                          \
    return static_cast<long long>(a) op static_cast<long long>(b);                      \
  }                                                                                     \
  template <class N, class = typename std::enable_if<std::is_integral<N>::value>::type> \
  bool operator op(N a, const tris_value& b) {                                          \
    return static_cast<long long>(a) op static_cast<long long>(b);                      \
  }
TRIS_MIXED(<)
TRIS_MIXED(<=)
TRIS_MIXED(>)
TRIS_MIXED(>=)
TRIS_MIXED(==)
TRIS_MIXED(!=)
#undef TRIS_MIXED

// std::numeric_limits<long>, as the source says it, is long's.
namespace std {
template <>
struct numeric_limits<tris_value> : numeric_limits<long> {};
}  // namespace std

// printf and fprintf of a value, as of a long: a value given them is
// passed as the long it stands for.
template <class T>
T trisPrintable(T v) {
  return v;
}
inline long trisPrintable(const tris_value& v) {
  return trisValueOf(v.token);
}
template <class... A>
int trisPrintf(const char* format, const A&... a) {
  return std::printf(format, trisPrintable(a)...);
}
template <class... A>
int trisFprintf(std::FILE* to, const char* format, const A&... a) {
  return std::fprintf(to, format, trisPrintable(a)...);
}
namespace std {
using ::trisFprintf;
using ::trisPrintf;
}  // namespace std

// A C source built as C++ takes what malloc gives as C does, as a table of
// any type, without a cast, whatever the compiler.
struct trisAnyTable {
  void* p;
  template <class T>
  operator T*() const {
    return static_cast<T*>(p);
  }
};

#ifndef TRIS_HARNESS
#ifdef TRIS_FROM_C
#define malloc(n) (trisAnyTable{malloc(n)})
#define calloc(n, size) (trisAnyTable{calloc(n, size)})
#define realloc(p, size) (trisAnyTable{realloc(p, size)})
#endif
#define long tris_value
#define printf trisPrintf
#define fprintf trisFprintf
#endif
