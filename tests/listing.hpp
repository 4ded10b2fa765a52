// The listing the step-through page shows (player/listing.cpp), compiled
// here in namespace listing, its markers reporting its steps as records;
// and the same records of the library's observed sorts, to compare with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "listing_keys.hpp"
#include "observer.hpp"

namespace listing {

// One step, by the members that its kind names.
struct Record {
  explicit Record(TrisStepKind k) : kind(k) {}

  TrisStepKind kind;
  // Members that a kind does not use keep these defaults, so operator== can compare them all
  // without looking at the kind.
  std::size_t first = 0, middle = 0, size = 0, i = 0, from = 0, to = 0, j = 0;
  long cle = 0;
  TrisRun run = TrisRun::Left;
  std::string line;

  bool operator==(const Record& o) const {
    return std::tie(kind, first, middle, size, i, from, to, j, cle, run, line) ==
           std::tie(o.kind, o.first, o.middle, o.size, o.i, o.from, o.to, o.j, o.cle, o.run,
                    o.line);
  }
};

// The library's step as a record.
inline Record recordOf(const TrisStep& s) {
  // Copies only the members that belong to the kind. Copying others would make the record differ
  // from the one report() builds for the same step, where they stay at their defaults.
  Record r(s.kind);
  switch (s.kind) {
    case TrisStepKind::RangeStarted:
    case TrisStepKind::RangeSorted:
      r.first = s.first;
      r.size = s.size;
      break;
    case TrisStepKind::MergeStarted:
    case TrisStepKind::MergeDone:
    case TrisStepKind::MergedInPlace:
      r.first = s.first;
      r.middle = s.middle;
      r.size = s.size;
      break;
    case TrisStepKind::ElementMerged:
      r.i = s.i;
      r.run = s.run;
      r.from = s.from;
      break;
    case TrisStepKind::TraceLine:
      // The record owns its text, so it can be kept after the step is over.
      r.line = std::string(s.line);
      break;
    case TrisStepKind::KeyTaken:
      r.i = s.i;
      r.cle = s.cle;
      break;
    case TrisStepKind::KeyCompared:
      r.i = s.i;
      r.j = s.j;
      r.cle = s.cle;
      break;
    case TrisStepKind::KeyMoved:
      r.i = s.i;
      r.j = s.j;
      break;
    case TrisStepKind::KeyStored:
    case TrisStepKind::KeyInserted:
      r.i = s.i;
      r.to = s.to;
      r.cle = s.cle;
      break;
  }
  return r;
}

// Where the listing's markers report to; one sort at a time.
inline std::vector<Record>& recorded() {
  // A single list shared by all the report overloads. Nothing here empties it, so the records of a
  // second sort follow those of the first unless the caller clears it.
  static std::vector<Record> records;
  return records;
}

inline void add(const Record& r) {
  recorded().push_back(r);
}

using Key = ListingKey;

// The overloads of report are chosen by the number and types of the values after the key; a key
// that does not belong to the chosen overload aborts, so a misplaced marker cannot pass as a step.
inline void report(Key key, std::size_t /*size*/) {
  if (key != Key::triFusionLine) std::abort();
  Record r(TrisStepKind::TraceLine);
  r.line = "Tri fusion";
  add(r);
}

inline void report(Key key, std::size_t a, std::size_t b) {
  // This kind is only a starting value: every case below sets its own or aborts.
  Record r(TrisStepKind::RangeStarted);
  switch (key) {
    case Key::rangeStarted:
    case Key::rangeSorted:
      r.kind = key == Key::rangeStarted ? TrisStepKind::RangeStarted : TrisStepKind::RangeSorted;
      r.first = a;
      r.size = b;
      break;
    case Key::sousTriFusionLine:
      r.kind = TrisStepKind::TraceLine;
      r.line = "Sous Tri fusion";
      break;
    case Key::leftUsedUp:
    case Key::rightNotGreater:
    case Key::rightUsedUp:
    case Key::leftLess:
      r.kind = TrisStepKind::ElementMerged;
      r.i = a;
      r.from = b;
      // The right run gives the value when the left is used up or the right value is not greater,
      // so a tie goes right: with 4 at the head of both runs, the right 4 is written first.
      r.run =
          key == Key::leftUsedUp || key == Key::rightNotGreater ? TrisRun::Right : TrisRun::Left;
      break;
    case Key::keyMoved:
      r.kind = TrisStepKind::KeyMoved;
      r.i = a;
      r.j = b;
      break;
    default:
      std::abort();
  }
  add(r);
}

// Differs from the overload above only in the type of its last value: a long selects this one, a
// std::size_t the other, and a plain int would be ambiguous.
inline void report(Key key, std::size_t i, long cle) {
  if (key != Key::keyTaken) std::abort();
  Record r(TrisStepKind::KeyTaken);
  r.i = i;
  r.cle = cle;
  add(r);
}

inline void report(Key key, std::size_t a, std::size_t b, std::size_t c) {
  Record r(TrisStepKind::MergeStarted);
  // Trace lines are compared by their text alone, so the positions passed with them are dropped.
  if (key == Key::mallocLine || key == Key::copyLine) {
    r.kind = TrisStepKind::TraceLine;
    r.line = key == Key::mallocLine ? "Malloc" : "CopySousTable";
  } else if (key == Key::mergeDone || key == Key::mergeStarted) {
    r.kind = key == Key::mergeDone ? TrisStepKind::MergeDone : TrisStepKind::MergeStarted;
    r.first = a;
    r.middle = b;
    r.size = c;
  } else {
    std::abort();
  }
  add(r);
}

// keyCompared(i, j, cle), keyStored(i, to, cle), keyInserted(i, cle, to).
inline void report(Key key, std::size_t i, std::size_t b, long c) {
  // Any key but keyCompared starts as KeyStored; the last branch below aborts before a wrong one
  // is added.
  Record r(key == Key::keyCompared ? TrisStepKind::KeyCompared : TrisStepKind::KeyStored);
  r.i = i;
  r.cle = c;
  if (key == Key::keyCompared) {
    r.j = b;
  } else if (key == Key::keyStored) {
    r.to = b;
  } else {
    std::abort();
  }
  add(r);
}

// The long in the middle selects this overload, so the order of cle and to matters here.
inline void report(Key key, std::size_t i, long cle, std::size_t to) {
  if (key != Key::keyInserted) std::abort();
  Record r(TrisStepKind::KeyInserted);
  r.i = i;
  r.cle = cle;
  r.to = to;
  add(r);
}

using std::size_t;
// Declared inside the namespace, these hide global functions of the same names, so calls in the
// included listing reach its own versions.
void sousTriFusion(long A[], size_t first, size_t size);
void fusion(long A[], size_t first, size_t middle, size_t size);
void copySousTable(const long mainT[], long underT[], size_t id, size_t size);

// A marker gives the bare key: STEP(keyMoved, i, j) becomes report(Key::keyMoved, i, j). MARK
// expands to nothing, so its key leaves no record.
#define STEP(key, ...) report(Key::key, __VA_ARGS__)
#define MARK(key)
// NOLINTBEGIN
#include "listing.cpp"
// NOLINTEND
#undef STEP
#undef MARK

// The library's observed sort's records.
class Records final : public TrisObserver {
 public:
  // Converts each step as it comes, in order. As step is noexcept, an allocation that throws here
  // ends the program.
  void step(const TrisStep& s) noexcept override { records.push_back(recordOf(s)); }
  std::vector<Record> records;
};

}  // namespace listing
