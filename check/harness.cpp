// The checking main that tris-check builds with a learner's sources and runs,
// a case a process: tris-check embeds this text, compiles it with the
// learner's compiler and links it with their objects. It runs one function
// of theirs on the table it reads, and tells tris-check what happened on
// descriptor 3; the lines their code writes go to stdout, untouched.
//
//   harness probe
//   harness FUNCTION LAYOUT < "n first middle size" then n values
//
// FUNCTION is triFusion, sousTriFusion, fusion, copySousTable,
// triInsertion or affichertab (the learner's own display, on A[0, size)),
// LAYOUT "after" or "before": the side of the table that lies
// against a page that may not be touched. The table is A[0, n); the
// function is given first, middle and size as its signature takes them
// (copySousTable copies A[first, first + size) to a table of its own).
//
// The report, one record a line:
//   P NAME TYPE    probe: NAME found, its indexes of TYPE; "-" if not found
//                  (for affichertab: if the learner did not write it)
//   T v...         the table after the call
//   U v...         copySousTable's copy
//   W INDEX VALUE  a value written beside the table, at A[INDEX]
//   M HOW MADE LEFT  the tables had by HOW (malloc, calloc, new or new[];
//                  realloc keeps a table's way) and those left unreleased
//   X HOW FREE     the first table had by HOW released by FREE (free,
//                  delete or delete[]), which does not go with it
//   O t...         built with TRIS_INSTRUMENTED: the table's tokens, the
//                  index in the table as given of the value each place holds
//   C COMPARISONS WRITES  built so: what the call compared and wrote
//   E              the report is whole
//   S SIGNAL WHERE INDEX  the process is ending on SIGNAL: WHERE is after,
//                  before (a guard page, at A[INDEX]), copy-after,
//                  copy-before (the same around the copy), zero (the table
//                  that malloc(0) gave), stack, or other
//
// Written with the C library alone and in the C++ that every compiler a
// learner may have accepts, so that it builds quickly and anywhere; the
// state below is global because the signal handler and the wrappers of
// malloc must reach it.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <new>

// The processes and threads a run may have, from TRIS_CHECK_PROCESSES, bound
// before any of the learner's code runs: .preinit_array runs before every
// constructor, and this main's object comes first in the link. In a
// sandbox of its own user namespace the kernel counts them there, this run
// alone.
// It reads the environment it is given: getenv may not work yet.
static void boundProcesses(int, char**, char** environment) {
  const char* most = nullptr;
  for (char** e = environment; e != nullptr && *e != nullptr; ++e) {
    if (strncmp(*e, "TRIS_CHECK_PROCESSES=", 21) == 0) most = *e + 21;
  }
  if (most == nullptr) return;
  const rlim_t n = strtoul(most, nullptr, 10);
  const struct rlimit bound = {n, n};
  if (setrlimit(RLIMIT_NPROC, &bound) != 0) _exit(67);
}
__attribute__((section(".preinit_array"),
               used)) static void (*const kBoundProcesses)(int, char**, char**) = boundProcesses;

// Built with TRIS_INSTRUMENTED, the learner's sources have long standing for
// tris_value, whose tokens this main hands out and reads back: the tables
// hold tokens then, and values otherwise.
#ifdef TRIS_INSTRUMENTED
#define TRIS_HARNESS
#include "value.hpp"
typedef tris_value Element;
const bool kInstrumented = true;
#else
typedef long Element;
const bool kInstrumented = false;
#endif

// The learner's functions, under each signature a learner may have given
// them: the library's, or int, unsigned or long for its indexes, and, for
// copySousTable, a table to copy from that is not const. Those their sources
// do not define stay null.
#define TRIS_CANDIDATES(I)                                                  \
  void triFusion(Element*, I) __attribute__((weak));                        \
  void sousTriFusion(Element*, I, I) __attribute__((weak));                 \
  void fusion(Element*, I, I, I) __attribute__((weak));                     \
  void copySousTable(const Element*, Element*, I, I) __attribute__((weak)); \
  void copySousTable(Element*, Element*, I, I) __attribute__((weak));       \
  void triInsertion(Element*, I) __attribute__((weak));
TRIS_CANDIDATES(unsigned long)
TRIS_CANDIDATES(int)
TRIS_CANDIDATES(unsigned)
TRIS_CANDIDATES(long)
#ifdef TRIS_INSTRUMENTED
// Indexes of long, which stands for the element type there too.
TRIS_CANDIDATES(Element)
#define TRIS_C_LONG Element
#else
#define TRIS_C_LONG long
#endif

// The functions of the learner's C sources, with C linkage, whose symbols
// say nothing of their signature: tris-check writes learner.hpp with the
// type of each one's indexes, as its definition gives it (TRIS_C_fusion
// int), and they are declared under names of their own for their C symbols.
#if defined(__has_include)
#if __has_include("learner.hpp")
#include "learner.hpp"
#endif
#endif
#ifdef TRIS_C_triFusion
void trisCTriFusion(Element*, TRIS_C_triFusion) __asm__("triFusion") __attribute__((weak));
#endif
#ifdef TRIS_C_sousTriFusion
void trisCSousTriFusion(Element*, TRIS_C_sousTriFusion,
                        TRIS_C_sousTriFusion) __asm__("sousTriFusion") __attribute__((weak));
#endif
#ifdef TRIS_C_fusion
void trisCFusion(Element*, TRIS_C_fusion, TRIS_C_fusion, TRIS_C_fusion) __asm__("fusion")
    __attribute__((weak));
#endif
#ifdef TRIS_C_copySousTable
void trisCCopySousTable(const Element*, Element*, TRIS_C_copySousTable,
                        TRIS_C_copySousTable) __asm__("copySousTable") __attribute__((weak));
#endif
#ifdef TRIS_C_triInsertion
void trisCTriInsertion(Element*, TRIS_C_triInsertion) __asm__("triInsertion") __attribute__((weak));
#endif

// The library's display, for a learner's main that calls it without
// defining it, in C++ or in C; theirs wins if they do, and is checked then:
// the library's is the weak alias of trisLibraryDisplay, which a learner's
// of the same signature replaces, and the other signatures a learner may
// give theirs stay null unless they do.
extern "C" void trisLibraryDisplay(const Element T[], int s) {
  for (int i = 0; i < s; ++i)
    printf("%ld \n", static_cast<long>(T[i]));
}
void affichertab(const Element T[], int s) __attribute__((weak, alias("trisLibraryDisplay")));
#define TRIS_DISPLAYS(I)                               \
  void affichertab(Element*, I) __attribute__((weak)); \
  void affichertab(const Element*, I) __attribute__((weak));
TRIS_DISPLAYS(unsigned long)
TRIS_DISPLAYS(long)
TRIS_DISPLAYS(unsigned)
void affichertab(Element*, int) __attribute__((weak));
#ifdef TRIS_C_affichertab
void trisCAffichertab(const Element*, TRIS_C_affichertab) __asm__("affichertab")
    __attribute__((weak));
#else
void trisCAffichertab(const Element T[], int s) __asm__("affichertab")
    __attribute__((weak, alias("trisLibraryDisplay")));
#endif

namespace {

const int kReport = 3;
const long kSlack = 0x5A5A5A5A5A5A5A5AL;

// A table of n longs between two pages that may not be touched, against the
// one after it or the one before it; the room on its other side is filled
// with kSlack and watched.
struct Guarded {
  char* base;
  size_t bytes;
  long* table;
  long* roomBegin;
  long* roomEnd;
};

struct State {
  Guarded a;
  Guarded copy;
  char* zeroPage;
  char* stackTop;
  size_t stackLimit;
  bool counting;
  // The tables had while counting, by way, and those left; the first
  // released by a way that does not go with the one that made it.
  unsigned long made[4];
  unsigned long left[4];
  int mismatchMade;
  int mismatchFreed;
  // With TRIS_INSTRUMENTED: the value of each token, the table's as given
  // first, then those made by the learner's code.
  long* values;
  size_t length;
  size_t tokens;
  size_t room;
  unsigned long comparisons;
  unsigned long writes;
} state;

void put(const char* text) {
  size_t left = strlen(text);
  while (left > 0) {
    const ssize_t done = write(kReport, text, left);
    if (done <= 0) return;
    text += done;
    left -= static_cast<size_t>(done);
  }
}

// Writes v in decimal, without stdio, so that the signal handler may too.
void putNumber(long v) {
  char digits[24];
  int at = 23;
  digits[at] = '\0';
  unsigned long magnitude =
      v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0) digits[--at] = '-';
  put(digits + at);
}

const size_t kPage = 4096;

Guarded guarded(size_t n, bool after) {
  Guarded g;
  const size_t room = (n * sizeof(long) + kPage - 1) / kPage * kPage;
  g.bytes = room + 2 * kPage;
  void* p = mmap(nullptr, g.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) _exit(111);
  g.base = static_cast<char*>(p);
  mprotect(g.base, kPage, PROT_NONE);
  mprotect(g.base + kPage + room, kPage, PROT_NONE);
  long* const begin = reinterpret_cast<long*>(g.base + kPage);
  long* const end = reinterpret_cast<long*>(g.base + kPage + room);
  g.table = after ? end - n : begin;
  g.roomBegin = begin;
  g.roomEnd = end;
  for (long* q = begin; q != end; ++q)
    *q = kSlack;
  return g;
}

// Which guard page of g holds address, if any: 1 after, -1 before.
int guardOf(const Guarded& g, const char* address) {
  if (g.base == nullptr) return 0;
  if (address >= g.base && address < g.base + kPage) return -1;
  if (address >= g.base + g.bytes - kPage && address < g.base + g.bytes) return 1;
  return 0;
}

long indexIn(const Guarded& g, const char* address) {
  const long offset = static_cast<long>(address - reinterpret_cast<const char*>(g.table));
  return offset >= 0 ? offset / 8 : -((7 - offset) / 8);
}

extern "C" void onFault(int signal, siginfo_t* info, void* /*context*/) {
  const char* address = static_cast<const char*>(info->si_addr);
  put("S ");
  putNumber(signal);
  const char* where = " other 0";
  long index = 0;
  if (signal == SIGSEGV || signal == SIGBUS) {
    const int a = guardOf(state.a, address);
    const int c = guardOf(state.copy, address);
    if (a != 0) {
      where = a > 0 ? " after " : " before ";
      index = indexIn(state.a, address);
    } else if (c != 0) {
      where = c > 0 ? " copy-after " : " copy-before ";
      index = indexIn(state.copy, address);
    } else if (state.zeroPage != nullptr && address >= state.zeroPage &&
               address < state.zeroPage + kPage) {
      where = " zero 0";
    } else if (address <= state.stackTop &&
               static_cast<size_t>(state.stackTop - address) < state.stackLimit + 65536) {
      where = " stack 0";
    }
  }
  put(where);
  if (where[1] == 'a' || where[1] == 'b' || where[1] == 'c') putNumber(index);
  put("\n");
  struct sigaction plain;
  memset(&plain, 0, sizeof plain);
  plain.sa_handler = SIG_DFL;
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

void catchFaults() {
  static char alternate[65536];
  stack_t stack;
  memset(&stack, 0, sizeof stack);
  stack.ss_sp = alternate;
  stack.ss_size = sizeof alternate;
  sigaltstack(&stack, nullptr);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = onFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  const int faults[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
  for (size_t i = 0; i < sizeof faults / sizeof faults[0]; ++i)
    sigaction(faults[i], &action, nullptr);
}

// The value a place of a table holds.
long valueAt(long held) {
  if (!kInstrumented) return held;
  return held >= 0 && static_cast<size_t>(held) < state.tokens ? state.values[held] : held;
}

void putTable(const char* tag, const long* t, size_t n, bool tokens = false) {
  // Buffered through stdio's own buffer would mix with the learner's
  // stdout, so a buffer of its own.
  static char line[1 << 16];
  size_t used = 0;
  put(tag);
  for (size_t i = 0; i < n; ++i) {
    if (used > sizeof line - 32) {
      line[used] = '\0';
      put(line);
      used = 0;
    }
    used += static_cast<size_t>(
        snprintf(line + used, sizeof line - used, " %ld", tokens ? t[i] : valueAt(t[i])));
  }
  line[used] = '\0';
  put(line);
  put("\n");
}

void putRoom(const Guarded& g, size_t n) {
  for (long* q = g.roomBegin; q != g.roomEnd; ++q) {
    if (q >= g.table && q < g.table + n) continue;
    if (*q != kSlack) {
      put("W ");
      putNumber(q - g.table);
      put(" ");
      putNumber(valueAt(*q));
      put("\n");
      return;
    }
  }
}

// An index as the learner's signature takes it. Through long long first: with
// long indexes in the equal-values build, I is tris_value, made from one.
template <class I>
I indexAs(size_t index) {
  return static_cast<I>(static_cast<long long>(index));
}

// Calls the learner's function under the first signature found; false if
// none is.
template <class I>
bool callAs(const char* name, long* rawA, long* rawB, size_t first, size_t middle, size_t size) {
  Element* const A = reinterpret_cast<Element*>(rawA);
  Element* const B = reinterpret_cast<Element*>(rawB);
  void (*sort)(Element*, I) = nullptr;
  if (strcmp(name, "triFusion") == 0) sort = triFusion;
  if (strcmp(name, "triInsertion") == 0) sort = triInsertion;
  if (strcmp(name, "triFusion") == 0 || strcmp(name, "triInsertion") == 0) {
    if (sort == nullptr) return false;
    if (A != nullptr) sort(A, indexAs<I>(size));
    return true;
  }
  if (strcmp(name, "sousTriFusion") == 0) {
    void (*range)(Element*, I, I) = sousTriFusion;
    if (range == nullptr) return false;
    if (A != nullptr) range(A, indexAs<I>(first), indexAs<I>(size));
    return true;
  }
  if (strcmp(name, "fusion") == 0) {
    void (*merge)(Element*, I, I, I) = fusion;
    if (merge == nullptr) return false;
    if (A != nullptr) merge(A, indexAs<I>(first), indexAs<I>(middle), indexAs<I>(size));
    return true;
  }
  if (strcmp(name, "copySousTable") == 0) {
    void (*copyConst)(const Element*, Element*, I, I) = copySousTable;
    void (*copy)(Element*, Element*, I, I) = copySousTable;
    if (copyConst == nullptr && copy == nullptr) return false;
    if (A == nullptr) return true;
    if (copyConst != nullptr) {
      copyConst(A, B, indexAs<I>(first), indexAs<I>(size));
    } else {
      copy(A, B, indexAs<I>(first), indexAs<I>(size));
    }
    return true;
  }
  return false;
}

// Calls the learner's C function name, if their C sources define it.
bool callC(const char* name, long* rawA, long* rawB, size_t first, size_t middle, size_t size) {
  Element* const A = reinterpret_cast<Element*>(rawA);
  Element* const B = reinterpret_cast<Element*>(rawB);
  (void)A, (void)B, (void)first, (void)middle, (void)size;
#ifdef TRIS_C_triFusion
  if (strcmp(name, "triFusion") == 0 && trisCTriFusion != nullptr) {
    if (A != nullptr) trisCTriFusion(A, static_cast<TRIS_C_triFusion>(size));
    return true;
  }
#endif
#ifdef TRIS_C_sousTriFusion
  if (strcmp(name, "sousTriFusion") == 0 && trisCSousTriFusion != nullptr) {
    if (A != nullptr)
      trisCSousTriFusion(A, static_cast<TRIS_C_sousTriFusion>(first),
                         static_cast<TRIS_C_sousTriFusion>(size));
    return true;
  }
#endif
#ifdef TRIS_C_fusion
  if (strcmp(name, "fusion") == 0 && trisCFusion != nullptr) {
    if (A != nullptr)
      trisCFusion(A, static_cast<TRIS_C_fusion>(first), static_cast<TRIS_C_fusion>(middle),
                  static_cast<TRIS_C_fusion>(size));
    return true;
  }
#endif
#ifdef TRIS_C_copySousTable
  if (strcmp(name, "copySousTable") == 0 && trisCCopySousTable != nullptr) {
    if (A != nullptr)
      trisCCopySousTable(A, B, static_cast<TRIS_C_copySousTable>(first),
                         static_cast<TRIS_C_copySousTable>(size));
    return true;
  }
#endif
#ifdef TRIS_C_triInsertion
  if (strcmp(name, "triInsertion") == 0 && trisCTriInsertion != nullptr) {
    if (A != nullptr) trisCTriInsertion(A, static_cast<TRIS_C_triInsertion>(size));
    return true;
  }
#endif
  (void)name;
  return false;
}

// The type of the indexes of name's signature, or null.
const char* found(const char* name) {
  if (callC(name, nullptr, nullptr, 0, 0, 0)) return "c";
  if (callAs<unsigned long>(name, nullptr, nullptr, 0, 0, 0)) return "size_t";
  if (callAs<int>(name, nullptr, nullptr, 0, 0, 0)) return "int";
  if (callAs<unsigned>(name, nullptr, nullptr, 0, 0, 0)) return "unsigned";
  if (callAs<long>(name, nullptr, nullptr, 0, 0, 0)) return "long";
#ifdef TRIS_INSTRUMENTED
  if (callAs<Element>(name, nullptr, nullptr, 0, 0, 0)) return "long";
#endif
  return nullptr;
}

// Calls the learner's own display on A[0, size), if they wrote one (A
// null: only says whether they did); the type of its size, or null.
const char* display(long* rawA, size_t size) {
  Element* const A = reinterpret_cast<Element*>(rawA);
  const int n = static_cast<int>(size);
#ifdef TRIS_C_affichertab
  if (trisCAffichertab != nullptr) {
    if (A != nullptr) trisCAffichertab(A, static_cast<TRIS_C_affichertab>(size));
    return "c";
  }
#endif
  void (*const library)(const Element*, int) = affichertab;
  if (reinterpret_cast<void*>(library) != reinterpret_cast<void*>(&trisLibraryDisplay)) {
    if (A != nullptr) library(A, n);
    return "int";
  }
  void (*const plain)(Element*, int) = affichertab;
  if (plain != nullptr) {
    if (A != nullptr) plain(A, n);
    return "int";
  }
#define TRIS_DISPLAY_AS(I, type)                                    \
  {                                                                 \
    void (*const f)(Element*, I) = affichertab;                     \
    void (*const g)(const Element*, I) = affichertab;               \
    if (f != nullptr || g != nullptr) {                             \
      if (A != nullptr && f != nullptr) f(A, static_cast<I>(size)); \
      if (A != nullptr && f == nullptr) g(A, static_cast<I>(size)); \
      return type;                                                  \
    }                                                               \
  }
  TRIS_DISPLAY_AS(unsigned long, "size_t")
  TRIS_DISPLAY_AS(long, "long")
  TRIS_DISPLAY_AS(unsigned, "unsigned")
#undef TRIS_DISPLAY_AS
  return nullptr;
}

void call(const char* name, long* A, long* B, size_t first, size_t middle, size_t size) {
  if (strcmp(name, "affichertab") == 0) {
    display(A, size);
    return;
  }
  if (callC(name, A, B, first, middle, size)) return;
  if (callAs<unsigned long>(name, A, B, first, middle, size)) return;
  if (callAs<int>(name, A, B, first, middle, size)) return;
  if (callAs<unsigned>(name, A, B, first, middle, size)) return;
  if (callAs<long>(name, A, B, first, middle, size)) return;
#ifdef TRIS_INSTRUMENTED
  callAs<Element>(name, A, B, first, middle, size);
#endif
}

}  // namespace

// The linker's --wrap names: the learner's calls of malloc, calloc, realloc
// and free reach these, which count them while the function runs; malloc(0)
// gives a page that may not be touched, so that a use of it is seen.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __real_malloc(size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __real_calloc(size_t n, size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __real_realloc(void* p, size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void __real_free(void* p);

// Every table had is preceded by a tag that says how it was made, so that
// the way it is released can be checked against it; a pointer without the
// tag (one that the C library made for itself) is released as it is.
enum Way { kMalloc, kCalloc, kNew, kNewTable };
enum Release { kFree, kDelete, kDeleteTable };
const char* const kWayNames[] = {"malloc", "calloc", "new", "new[]"};
const char* const kReleaseNames[] = {"free", "delete", "delete[]"};
const unsigned long kTagMagic = 0x7472697374616721UL;
struct Tag {
  unsigned long magic;
  unsigned long way;
};
static_assert(sizeof(Tag) == 16, "a tag keeps the table's alignment");

void* tagged(void* raw, Way way) {
  if (raw == nullptr) return nullptr;
  Tag* tag = static_cast<Tag*>(raw);
  tag->magic = kTagMagic;
  tag->way = way;
  if (state.counting) {
    ++state.made[way];
    ++state.left[way];
  }
  return tag + 1;
}

Tag* tagOf(void* p) {
  Tag* tag = static_cast<Tag*>(p) - 1;
  return tag->magic == kTagMagic && tag->way <= kNewTable ? tag : nullptr;
}

void* made(size_t size, Way way) {
  if (size == 0 && way != kNew && way != kNewTable && state.counting) {
    ++state.made[way];
    ++state.left[way];
    return state.zeroPage;
  }
  if (size > static_cast<size_t>(-1) - sizeof(Tag)) return nullptr;
  return tagged(
      way == kCalloc ? __real_calloc(1, size + sizeof(Tag)) : __real_malloc(size + sizeof(Tag)),
      way);
}

// Whether release goes with way.
bool goesWith(unsigned long way, Release release) {
  if (way == kNew) return release == kDelete;
  if (way == kNewTable) return release == kDeleteTable;
  return release == kFree;
}

void released(void* p, Release release) {
  if (p == nullptr) return;
  // The table given, or its copy, which no allocation made: as the C
  // library does with a pointer it never gave.
  const Guarded* const given[] = {&state.a, &state.copy};
  for (const Guarded* g : given) {
    if (g->base != nullptr && static_cast<char*>(p) >= g->base &&
        static_cast<char*>(p) < g->base + g->bytes)
      abort();
  }
  if (p == state.zeroPage) {
    if (state.counting && state.left[kMalloc] > 0) --state.left[kMalloc];
    return;
  }
  Tag* tag = tagOf(p);
  if (tag == nullptr) {
    __real_free(p);
    return;
  }
  if (state.counting) {
    if (state.left[tag->way] > 0) --state.left[tag->way];
    if (!goesWith(tag->way, release) && state.mismatchMade < 0) {
      state.mismatchMade = static_cast<int>(tag->way);
      state.mismatchFreed = static_cast<int>(release);
    }
  }
  tag->magic = 0;
  __real_free(tag);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __wrap_malloc(size_t size) {
  return made(size, kMalloc);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __wrap_calloc(size_t n, size_t size) {
  if (size != 0 && n > static_cast<size_t>(-1) / size) return nullptr;
  return made(n * size, kCalloc);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void __wrap_free(void* p) {
  released(p, kFree);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __wrap_realloc(void* p, size_t size) {
  if (p == nullptr) return made(size, kMalloc);
  if (p == state.zeroPage) {
    released(p, kFree);
    return made(size, kMalloc);
  }
  Tag* tag = tagOf(p);
  if (tag == nullptr) return __real_realloc(p, size);
  if (size > static_cast<size_t>(-1) - sizeof(Tag)) return nullptr;
  Tag* moved = static_cast<Tag*>(__real_realloc(tag, size + sizeof(Tag)));
  return moved == nullptr ? nullptr : moved + 1;
}

// Compares the values of two tokens, counting it if both are values of the
// table (a comparison of indexes of long, or with a number of the learner's,
// is not the sort's).
extern "C" int trisCompare(long a, long b) {
  if (state.counting && a >= 0 && b >= 0 && static_cast<size_t>(a) < state.length &&
      static_cast<size_t>(b) < state.length)
    ++state.comparisons;
  const long x = valueAt(a);
  const long y = valueAt(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

extern "C" long trisValueOf(long token) {
  return valueAt(token);
}

extern "C" long trisNewToken(long value) {
  if (state.tokens == state.room) {
    const size_t room = state.room * 2 + 16;
    long* more = static_cast<long*>(__real_realloc(state.values, room * sizeof(long)));
    if (more == nullptr) abort();
    state.values = more;
    state.room = room;
  }
  state.values[state.tokens] = value;
  return static_cast<long>(state.tokens++);
}

// Counts a write into the table A (a value given to a variable of the
// learner's own is not a write of the sort's).
extern "C" void trisCounted(const void* where) {
  if (!state.counting) return;
  const char* at = static_cast<const char*>(where);
  const char* table = reinterpret_cast<const char*>(state.a.table);
  if (at >= table && at < table + state.length * sizeof(long)) ++state.writes;
}

// new and delete, of a value and of a table, tagged as malloc's tables are.
void* operator new(size_t size) {
  void* p = made(size == 0 ? 1 : size, kNew);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) {
  void* p = made(size == 0 ? 1 : size, kNewTable);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return made(size == 0 ? 1 : size, kNew);
}
void* operator new[](size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return made(size == 0 ? 1 : size, kNewTable);
}
void operator delete(void* p) noexcept {
  released(p, kDelete);
}
void operator delete[](void* p) noexcept {
  released(p, kDeleteTable);
}
void operator delete(void* p, size_t /*size*/) noexcept {
  released(p, kDelete);
}
void operator delete[](void* p, size_t /*size*/) noexcept {
  released(p, kDeleteTable);
}
void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept {
  released(p, kDelete);
}
void operator delete[](void* p, const std::nothrow_t& /*tag*/) noexcept {
  released(p, kDeleteTable);
}

int main(int argc, char** argv) {
  char top = 0;
  state.stackTop = &top;
  struct rlimit stack;
  state.stackLimit = getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY
                         ? static_cast<size_t>(stack.rlim_cur)
                         : static_cast<size_t>(8) << 20;
  if (argc == 2 && strcmp(argv[1], "probe") == 0) {
    const char* names[] = {"triFusion",     "sousTriFusion", "fusion",
                           "copySousTable", "triInsertion",  "affichertab"};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
      const char* type =
          strcmp(names[i], "affichertab") == 0 ? display(nullptr, 0) : found(names[i]);
      put("P ");
      put(names[i]);
      put(" ");
      put(type != nullptr ? type : "-");
      put("\n");
    }
    put("E\n");
    return 0;
  }
  if (argc != 3) return 64;
  const char* name = argv[1];
  const bool after = strcmp(argv[2], "after") == 0;
  size_t n = 0;
  size_t first = 0;
  size_t middle = 0;
  size_t size = 0;
  if (scanf("%zu %zu %zu %zu", &n, &first, &middle, &size) != 4) return 65;
  void* zero = mmap(nullptr, kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  state.zeroPage = zero == MAP_FAILED ? nullptr : static_cast<char*>(zero);
  state.a = guarded(n, after);
  if (kInstrumented) {
    state.room = n + 1024;
    state.values = static_cast<long*>(__real_malloc(state.room * sizeof(long)));
    if (state.values == nullptr) return 66;
  }
  for (size_t i = 0; i < n; ++i) {
    long v = 0;
    if (scanf("%ld", &v) != 1) return 65;
    if (kInstrumented) {
      state.values[i] = v;
      v = static_cast<long>(i);
    }
    state.a.table[i] = v;
  }
  state.tokens = kInstrumented ? n : 0;
  state.length = n;
  const bool copying = strcmp(name, "copySousTable") == 0;
  if (copying) state.copy = guarded(size, after);
  catchFaults();
  fflush(stdout);

  state.mismatchMade = -1;
  state.counting = true;
  call(name, state.a.table, copying ? state.copy.table : nullptr, first, middle, size);
  state.counting = false;
  fflush(stdout);

  putTable("T", state.a.table, n);
  if (kInstrumented) {
    putTable("O", state.a.table, n, true);
    put("C ");
    putNumber(static_cast<long>(state.comparisons));
    put(" ");
    putNumber(static_cast<long>(state.writes));
    put("\n");
  }
  putRoom(state.a, n);
  if (copying) {
    putTable("U", state.copy.table, size);
    putRoom(state.copy, size);
  }
  for (int way = kMalloc; way <= kNewTable; ++way) {
    if (state.made[way] == 0) continue;
    put("M ");
    put(kWayNames[way]);
    put(" ");
    putNumber(static_cast<long>(state.made[way]));
    put(" ");
    putNumber(static_cast<long>(state.left[way]));
    put("\n");
  }
  if (state.mismatchMade >= 0) {
    put("X ");
    put(kWayNames[state.mismatchMade]);
    put(" ");
    put(kReleaseNames[state.mismatchFreed]);
    put("\n");
  }
  put("E\n");
  return 0;
}
