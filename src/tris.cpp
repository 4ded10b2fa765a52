#include "tris.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "observer.hpp"

// The merge sort and the insertion sort are written once, over a sink that
// sees every step: the public sorts use the sink that writes the trace to
// stdout (or nothing, for the insertion sort), the observed ones a sink that
// forwards each step to a TrisObserver. A sink provides
//   rangeStarted(A, first, size), rangeSorted(A, first, size),
//   mergeStarted(A, first, middle, size), mergeDone(A, first, middle, size),
//   mergedInPlace(A, first, middle, size), for a merge without scratch,
//   line(text), where text is a trace line with its line feed,
//   keyTaken(A, n, i, cle), keyCompared(A, n, i, j, cle), keyMoved(A, n, i, j),
//   keyStored(A, n, i, to, cle) and keyInserted(A, n, i, cle, to),
// and, for a merge sort, kElementSteps: whether it also sees each element a
// merge writes, through elementMerged(A, i, run, from). A sink that does runs
// the merge's rules as they are stated, front to back, one element at a time;
// the others get the faster merge, whose result is the same.

namespace {

constexpr char kSousTriFusion[] = "Sous Tri fusion\n";
constexpr char kMalloc[] = "Malloc\n";
constexpr char kCopySousTable[] = "CopySousTable\n";
constexpr char kTriFusion[] = "Tri fusion\n";

struct FreeDeleter {
  void operator()(long* p) const noexcept { std::free(p); }
};
using Scratch = std::unique_ptr<long[], FreeDeleter>;

// Returns room for n longs from malloc, or null. A null result for n == 0 is
// not a failure: an empty run is never read.
Scratch allocScratch(std::size_t n) noexcept {
  return Scratch(static_cast<long*>(std::malloc(n * sizeof(long))));
}

bool scratchFailed(const Scratch& t, std::size_t n) noexcept {
  return n != 0 && t == nullptr;
}

// Merges the adjacent ascending runs [first, middle) and [middle, last) in
// place, allocating nothing. Each step takes the middle element of the longer
// run as a pivot, finds by binary search where it splits the other run, and
// rotates so that the pivot lands in its final place between two smaller
// merges. Recursion goes to the smaller of the two, so its depth stays below
// log2(last - first).
void mergeWithoutScratch(long* first, long* middle, long* last) noexcept {
  while (first != middle && middle != last) {
    long* leftCut;
    long* rightCut;
    long* pivot;
    if (middle - first >= last - middle) {
      leftCut = first + (middle - first) / 2;
      rightCut = std::lower_bound(middle, last, *leftCut);
      pivot = std::rotate(leftCut, middle, rightCut);
    } else {
      long* const split = middle + (last - middle) / 2;
      leftCut = std::upper_bound(first, middle, *split);
      rightCut = split + 1;
      pivot = std::rotate(leftCut, middle, rightCut) - 1;
    }
    // Left of the pivot, [first, leftCut) and [leftCut, pivot) remain to be
    // merged; right of it, [pivot + 1, rightCut) and [rightCut, last).
    if (pivot - first <= last - (pivot + 1)) {
      mergeWithoutScratch(first, leftCut, pivot);
      first = pivot + 1;
      middle = rightCut;
    } else {
      mergeWithoutScratch(pivot + 1, rightCut, last);
      middle = leftCut;
      last = pivot;
    }
  }
}

// Copies from[0, n) to to[0, n). Most runs of a merge sort are short, and
// for them an inline loop costs less than the call of memmove.
inline void copyLongs(const long* from, std::size_t n, long* to) noexcept {
  if (n <= 8) {
    for (std::size_t i = 0; i < n; ++i)
      to[i] = from[i];
  } else {
    std::memcpy(to, from, n * sizeof(long));
  }
}

// Merges the ascending runs ag[0, n1) and ad[0, n2), both non-empty, into
// out[0, n1 + n2), where they were copied from (ag from out, ad from
// out + n1). The result is that of the merge's rules: while both runs have
// elements, the left head goes first only if strictly less than the right
// one, so of equal values those of the right run come first.
//
// The merge runs from both ends at once: the front takes the smaller head as
// the rules do, the back the larger tail (on equal values, the left run's),
// each for min(n1, n2) steps, which neither uses up a run nor meets the other
// end. The two chains of dependent loads then overlap. Each choice compiles
// to a conditional move, not a branch. What remains in the middle (nothing or
// one element for the halves of sousTriFusion) is merged from the front.
void mergeScratch(const long* ag, std::size_t n1, const long* ad, std::size_t n2,
                  long* out) noexcept {
  // Left run wholly below the right one: the rules take every left element,
  // then every right one, which leaves out as it is. The same holds when the
  // left run's last value equals the right run's first: the rules then put
  // the equal values of the right run first, and the table holds the same
  // values in the same places.
  if (!(ad[0] < ag[n1 - 1])) return;

  const std::size_t steps = std::min(n1, n2);
  std::size_t indg = 0;   // next left element from the front
  std::size_t indd = 0;   // next right element from the front
  std::size_t endg = n1;  // one past the next left element from the back
  std::size_t endd = n2;  // one past the next right element from the back
  long* front = out;
  long* back = out + n1 + n2;
  const auto takeFront = [&] {
    const long left = ag[indg];
    const long right = ad[indd];
    const bool takeLeft = left < right;
    *front++ = takeLeft ? left : right;
    indg += takeLeft;
    indd += !takeLeft;
  };
  for (std::size_t step = 0; step < steps; ++step) {
    takeFront();
    const long lastLeft = ag[endg - 1];
    const long lastRight = ad[endd - 1];
    const bool takeLastRight = lastLeft < lastRight;
    *--back = takeLastRight ? lastRight : lastLeft;
    endd -= takeLastRight;
    endg -= !takeLastRight;
  }

  while (indg < endg && indd < endd)
    takeFront();
  copyLongs(ag + indg, endg - indg, front);
  copyLongs(ad + indd, endd - indd, front + (endg - indg));
}

// The merge's rules, front to back: for each i of [first, size), the first
// rule that applies of: left run used up, take the right head; right run used
// up, take the left head; left head strictly less, take it; else take the
// right head. Reports each element written to the sink.
template <class Sink>
void mergeByRules(long A[], std::size_t first, std::size_t size, const long* ag, std::size_t n1,
                  const long* ad, std::size_t n2, Sink& sink) noexcept {
  std::size_t indg = 0;
  std::size_t indd = 0;
  for (std::size_t i = first; i < size; ++i) {
    if (indg == n1 || (indd != n2 && !(ag[indg] < ad[indd]))) {
      A[i] = ad[indd];
      sink.elementMerged(A, i, TrisRun::Right, indd++);
    } else {
      A[i] = ag[indg];
      sink.elementMerged(A, i, TrisRun::Left, indg++);
    }
  }
}

template <class Sink>
void mergeRuns(long A[], std::size_t first, std::size_t middle, std::size_t size,
               Sink& sink) noexcept {
  sink.mergeStarted(A, first, middle, size);
  const std::size_t n1 = middle - first;
  const std::size_t n2 = size - middle;
  Scratch ag = allocScratch(n1);
  Scratch ad = allocScratch(n2);

  if (scratchFailed(ag, n1) || scratchFailed(ad, n2)) {
    ag.reset();
    ad.reset();
    mergeWithoutScratch(A + first, A + middle, A + size);
    sink.mergedInPlace(A, first, middle, size);
    sink.line(kMalloc);
    sink.line(kCopySousTable);
  } else {
    sink.line(kMalloc);
    copySousTable(A, ag.get(), first, n1);
    copySousTable(A, ad.get(), middle, n2);
    sink.line(kCopySousTable);
    if constexpr (Sink::kElementSteps) {
      mergeByRules(A, first, size, ag.get(), n1, ad.get(), n2, sink);
    } else if (n1 != 0 && n2 != 0) {
      // With an empty run the rules leave the range as it is.
      mergeScratch(ag.get(), n1, ad.get(), n2, A + first);
    }
    ag.reset();
    ad.reset();
  }
  sink.mergeDone(A, first, middle, size);
}

template <class Sink>
void sortRange(long A[], std::size_t first, std::size_t size, Sink& sink) noexcept {
  sink.rangeStarted(A, first, size);
  // At least two elements; written so that no bound can overflow.
  if (first < size && size - first > 1) {
    // Same split as (first + size) / 2, without the overflow of the sum.
    const std::size_t middle = first + (size - first) / 2;
    sortRange(A, first, middle, sink);
    sortRange(A, middle, size, sink);
    mergeRuns(A, first, middle, size, sink);
  }
  sink.rangeSorted(A, first, size);
  sink.line(kSousTriFusion);
}

template <class Sink>
void sortTable(long A[], std::size_t size, Sink& sink) noexcept {
  sortRange(A, 0, size, sink);
  sink.line(kTriFusion);
}

template <class Sink>
void insertionSort(long A[], std::size_t n, Sink& sink) noexcept {
  // cle < A[j], reported as it is made.
  const auto moves = [&](std::size_t i, std::size_t j, long cle) {
    sink.keyCompared(A, n, i, j, cle);
    return cle < A[j];
  };
  for (std::size_t i = 1; i < n; ++i) {
    const long cle = A[i];
    sink.keyTaken(A, n, i, cle);
    std::size_t j = i - 1;
    // j wraps to SIZE_MAX when the scan steps below index 0; that test comes
    // first, so A is never read there. j + 1 then wraps back to 0.
    while (j != static_cast<std::size_t>(-1) && moves(i, j, cle)) {
      A[j + 1] = A[j];
      sink.keyMoved(A, n, i, j);
      --j;
    }
    A[j + 1] = cle;
    sink.keyStored(A, n, i, j + 1, cle);
    sink.keyInserted(A, n, i, cle, j + 1);
  }
}

// The sink of the public merge sort: holds the lock of stdout for the whole
// call, so that another thread's output never lands inside its trace, and
// gathers the trace lines in a buffer on the caller's stack, handed to stdout
// whenever it fills and before the call returns. The bytes are those of puts,
// on the same stream, in the same order.
class StdoutTrace {
 public:
  StdoutTrace() noexcept { flockfile(stdout); }
  ~StdoutTrace() {
    flush();
    funlockfile(stdout);
  }
  StdoutTrace(const StdoutTrace&) = delete;
  StdoutTrace& operator=(const StdoutTrace&) = delete;

  static constexpr bool kElementSteps = false;

  template <std::size_t N>
  void line(const char (&text)[N]) noexcept {
    constexpr std::size_t length = N - 1;
    if (kCapacity - used_ < length) flush();
    std::memcpy(buffer_ + used_, text, length);
    used_ += length;
  }

  void rangeStarted(const long* /*A*/, std::size_t /*first*/, std::size_t /*size*/) noexcept {}
  void rangeSorted(const long* /*A*/, std::size_t /*first*/, std::size_t /*size*/) noexcept {}
  void mergeStarted(const long* /*A*/, std::size_t /*first*/, std::size_t /*middle*/,
                    std::size_t /*size*/) noexcept {}
  void mergeDone(const long* /*A*/, std::size_t /*first*/, std::size_t /*middle*/,
                 std::size_t /*size*/) noexcept {}
  void mergedInPlace(const long* /*A*/, std::size_t /*first*/, std::size_t /*middle*/,
                     std::size_t /*size*/) noexcept {}

 private:
  void flush() noexcept {
    if (used_ != 0) fwrite_unlocked(buffer_, 1, used_, stdout);
    used_ = 0;
  }

  static constexpr std::size_t kCapacity = 8192;
  std::size_t used_ = 0;
  char buffer_[kCapacity];
};

// The sink of the public insertion sort, which reports nothing.
struct Silent {
  void keyTaken(const long* /*A*/, std::size_t /*n*/, std::size_t /*i*/,
                long /*cle*/) const noexcept {}
  void keyCompared(const long* /*A*/, std::size_t /*n*/, std::size_t /*i*/, std::size_t /*j*/,
                   long /*cle*/) const noexcept {}
  void keyMoved(const long* /*A*/, std::size_t /*n*/, std::size_t /*i*/,
                std::size_t /*j*/) const noexcept {}
  void keyStored(const long* /*A*/, std::size_t /*n*/, std::size_t /*i*/, std::size_t /*to*/,
                 long /*cle*/) const noexcept {}
  void keyInserted(const long* /*A*/, std::size_t /*n*/, std::size_t /*i*/, long /*cle*/,
                   std::size_t /*to*/) const noexcept {}
};

// The sink of the observed sorts: every step goes to the observer, as a
// record of the table A of n elements.
class ToObserver {
 public:
  ToObserver(TrisObserver& observer, const long* A, std::size_t n) noexcept
      : observer_(observer), A_(A), n_(n) {}
  static constexpr bool kElementSteps = true;

  template <std::size_t N>
  void line(const char (&text)[N]) noexcept {
    TrisStep s = record(TrisStepKind::TraceLine);
    s.line = std::string_view(text, N - 2);
    observer_.step(s);
  }
  void rangeStarted(const long* /*A*/, std::size_t first, std::size_t size) noexcept {
    range(TrisStepKind::RangeStarted, first, 0, size);
  }
  void rangeSorted(const long* /*A*/, std::size_t first, std::size_t size) noexcept {
    range(TrisStepKind::RangeSorted, first, 0, size);
  }
  void mergeStarted(const long* /*A*/, std::size_t first, std::size_t middle,
                    std::size_t size) noexcept {
    range(TrisStepKind::MergeStarted, first, middle, size);
  }
  void elementMerged(const long* /*A*/, std::size_t i, TrisRun run, std::size_t from) noexcept {
    TrisStep s = record(TrisStepKind::ElementMerged);
    s.i = i;
    s.run = run;
    s.from = from;
    observer_.step(s);
  }
  void mergeDone(const long* /*A*/, std::size_t first, std::size_t middle,
                 std::size_t size) noexcept {
    range(TrisStepKind::MergeDone, first, middle, size);
  }
  void mergedInPlace(const long* /*A*/, std::size_t first, std::size_t middle,
                     std::size_t size) noexcept {
    range(TrisStepKind::MergedInPlace, first, middle, size);
  }
  void keyInserted(const long* /*A*/, std::size_t /*n*/, std::size_t i, long cle,
                   std::size_t to) noexcept {
    key(TrisStepKind::KeyInserted, i, 0, to, cle);
  }
  void keyTaken(const long* /*A*/, std::size_t /*n*/, std::size_t i, long cle) noexcept {
    key(TrisStepKind::KeyTaken, i, 0, 0, cle);
  }
  void keyCompared(const long* /*A*/, std::size_t /*n*/, std::size_t i, std::size_t j,
                   long cle) noexcept {
    key(TrisStepKind::KeyCompared, i, j, 0, cle);
  }
  void keyMoved(const long* /*A*/, std::size_t /*n*/, std::size_t i, std::size_t j) noexcept {
    key(TrisStepKind::KeyMoved, i, j, 0, 0);
  }
  void keyStored(const long* /*A*/, std::size_t /*n*/, std::size_t i, std::size_t to,
                 long cle) noexcept {
    key(TrisStepKind::KeyStored, i, 0, to, cle);
  }

 private:
  TrisStep record(TrisStepKind kind) const noexcept {
    TrisStep s{};
    s.kind = kind;
    s.A = A_;
    s.n = n_;
    return s;
  }
  void key(TrisStepKind kind, std::size_t i, std::size_t j, std::size_t to, long cle) noexcept {
    TrisStep s = record(kind);
    s.i = i;
    s.j = j;
    s.to = to;
    s.cle = cle;
    observer_.step(s);
  }
  void range(TrisStepKind kind, std::size_t first, std::size_t middle, std::size_t size) noexcept {
    TrisStep s = record(kind);
    s.first = first;
    s.middle = middle;
    s.size = size;
    observer_.step(s);
  }

  TrisObserver& observer_;
  const long* A_;
  std::size_t n_;
};

}  // namespace

void triFusion(long A[], std::size_t size) noexcept {
  StdoutTrace trace;
  sortTable(A, size, trace);
}

void sousTriFusion(long A[], std::size_t first, std::size_t size) noexcept {
  StdoutTrace trace;
  sortRange(A, first, size, trace);
}

void fusion(long A[], std::size_t first, std::size_t middle, std::size_t size) noexcept {
  StdoutTrace trace;
  mergeRuns(A, first, middle, size, trace);
}

void copySousTable(const long mainT[], long underT[], std::size_t id, std::size_t size) noexcept {
  copyLongs(mainT + id, size, underT);
}

void triInsertion(long A[], std::size_t n) noexcept {
  Silent silent;
  insertionSort(A, n, silent);
}

TrisObserver::~TrisObserver() = default;

void triFusionObserved(long A[], std::size_t size, TrisObserver& observer) noexcept {
  ToObserver sink(observer, A, size);
  sortTable(A, size, sink);
}

void triInsertionObserved(long A[], std::size_t n, TrisObserver& observer) noexcept {
  ToObserver sink(observer, A, n);
  insertionSort(A, n, sink);
}
