// What a mistake's source, the page's listing with lines changed, is
// compiled with: its markers, which report each step to the observer of the
// run as the library's observed sorts do, and the listing's calls of puts
// and malloc, which write nothing (the markers report the trace lines) and
// throw std::bad_alloc when memory runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "listing_keys.hpp"
#include "mistakes.hpp"
#include "observer.hpp"

namespace mistakes {

using std::size_t;

// The run a mistake's markers report to: its observer and its table. One
// run a thread at a time.
struct Run {
  TrisObserver* observer = nullptr;
  const long* A = nullptr;
  size_t n = 0;
  Work work;
};

inline thread_local Run current;

// Sets the current run for the life of the object.
class RunScope {
 public:
  RunScope(const long A[], size_t n, TrisObserver& observer) noexcept {
    current = Run{&observer, A, n, Work{}};
  }
  ~RunScope() { current = Run{}; }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
};

// The work of the current run so far.
inline Work work() noexcept {
  return current.work;
}

// A value as a mistake's code handles it, in the table, in a scratch run or
// as the key: a long, laid out as one, that counts each comparison of two
// values and each value stored into the table as the code makes them, so
// that a mistake's work is what its run did, not what the library's steps
// would have done. A value copied to a scratch run or to the key is not a
// write; a value stored into A is, wherever it comes from.
class Value {
 public:
  Value() = default;
  Value(const Value&) = default;
  Value& operator=(const Value& other) noexcept {
    v_ = other.v_;
    const std::less<const void*> before;
    if (!before(this, current.A) && before(this, current.A + current.n)) ++current.work.writes;
    return *this;
  }
  ~Value() = default;
  // The value itself, for the markers that report it.
  operator long() const noexcept { return v_; }  // NOLINT(*-explicit-*)

  friend bool operator<(const Value& a, const Value& b) noexcept { return compared(a.v_ < b.v_); }
  friend bool operator<=(const Value& a, const Value& b) noexcept { return compared(a.v_ <= b.v_); }
  friend bool operator>(const Value& a, const Value& b) noexcept { return compared(a.v_ > b.v_); }
  friend bool operator>=(const Value& a, const Value& b) noexcept { return compared(a.v_ >= b.v_); }
  friend bool operator==(const Value& a, const Value& b) noexcept { return compared(a.v_ == b.v_); }
  friend bool operator!=(const Value& a, const Value& b) noexcept { return compared(a.v_ != b.v_); }

 private:
  static bool compared(bool answer) noexcept {
    ++current.work.comparisons;
    return answer;
  }
  long v_;
};
static_assert(sizeof(Value) == sizeof(long) && alignof(Value) == alignof(long));
static_assert(std::is_trivially_default_constructible_v<Value> &&
                  std::is_trivially_destructible_v<Value>,
              "a scratch run had from malloc holds values without constructing them");

// The table as the mistake's code sees it: the same memory, as values, so
// that each step shows the caller's table as the code leaves it. The library
// of the mistakes is built with -fno-strict-aliasing for this.
inline Value* valuesOf(long A[]) noexcept {
  return reinterpret_cast<Value*>(A);  // NOLINT(*-reinterpret-cast)
}

inline TrisStep stepOf(TrisStepKind kind) noexcept {
  TrisStep s{};
  s.kind = kind;
  s.A = current.A;
  s.n = current.n;
  return s;
}

inline void send(const TrisStep& s) noexcept {
  current.observer->step(s);
}

using Key = ListingKey;

inline void traceLine(std::string_view line) noexcept {
  TrisStep s = stepOf(TrisStepKind::TraceLine);
  s.line = line;
  send(s);
}

// triFusionLine(size).
inline void report(Key /*key*/, size_t /*size*/) noexcept {
  traceLine("Tri fusion");
}

// rangeStarted and rangeSorted (first, size), sousTriFusionLine, the
// merge's element steps (i, from) and keyMoved (i, j).
inline void report(Key key, size_t a, size_t b) noexcept {
  switch (key) {
    case Key::rangeStarted:
    case Key::rangeSorted: {
      TrisStep s =
          stepOf(key == Key::rangeStarted ? TrisStepKind::RangeStarted : TrisStepKind::RangeSorted);
      s.first = a;
      s.size = b;
      send(s);
      break;
    }
    case Key::sousTriFusionLine:
      traceLine("Sous Tri fusion");
      break;
    case Key::keyMoved: {
      TrisStep s = stepOf(TrisStepKind::KeyMoved);
      s.i = a;
      s.j = b;
      send(s);
      break;
    }
    default: {
      TrisStep s = stepOf(TrisStepKind::ElementMerged);
      s.i = a;
      s.from = b;
      s.run =
          key == Key::leftUsedUp || key == Key::rightNotGreater ? TrisRun::Right : TrisRun::Left;
      send(s);
      break;
    }
  }
}

// keyTaken(i, cle).
inline void report(Key /*key*/, size_t i, long cle) noexcept {
  TrisStep s = stepOf(TrisStepKind::KeyTaken);
  s.i = i;
  s.cle = cle;
  send(s);
}

// mergeStarted and mergeDone (first, middle, size), mallocLine, copyLine.
inline void report(Key key, size_t first, size_t middle, size_t size) noexcept {
  if (key == Key::mallocLine || key == Key::copyLine) {
    traceLine(key == Key::mallocLine ? "Malloc" : "CopySousTable");
    return;
  }
  TrisStep s = stepOf(key == Key::mergeDone ? TrisStepKind::MergeDone : TrisStepKind::MergeStarted);
  s.first = first;
  s.middle = middle;
  s.size = size;
  send(s);
}

// keyCompared(i, j, cle) and keyStored(i, to, cle).
inline void report(Key key, size_t i, size_t b, long cle) noexcept {
  TrisStep s =
      stepOf(key == Key::keyCompared ? TrisStepKind::KeyCompared : TrisStepKind::KeyStored);
  s.i = i;
  s.cle = cle;
  (key == Key::keyCompared ? s.j : s.to) = b;
  send(s);
}

// keyInserted(i, cle, to).
inline void report(Key /*key*/, size_t i, long cle, size_t to) noexcept {
  TrisStep s = stepOf(TrisStepKind::KeyInserted);
  s.i = i;
  s.cle = cle;
  s.to = to;
  send(s);
}

// The listing's trace lines are reported by its markers.
inline int puts(const char* /*line*/) noexcept {
  return 0;
}

inline void* malloc(size_t bytes) {
  void* p = std::malloc(bytes);
  if (p == nullptr && bytes != 0) throw std::bad_alloc();
  return p;
}

}  // namespace mistakes

#define STEP(key, ...) ::mistakes::report(::mistakes::Key::key, __VA_ARGS__)
#define MARK(key)
