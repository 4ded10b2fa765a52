// In-place ascending sorts of tables of long values.
//
// Ranges are half-open, [first, size): first is the first index inside the
// range and size the first index past its end. The merge sort writes a trace
// line to stdout at every step of its recursion and at every merge, holding
// the lock of stdout for the whole call, so that another thread's output never
// lands inside one sort's trace; the whole trace of a call has reached stdout
// when it returns. The insertion sort writes nothing.
#pragma once

#include <cstddef>

#include "api.hpp"

// Sorts A[0, size) ascending by top-down merge sort, then writes "Tri fusion".
TRIS_API void triFusion(long A[], std::size_t size) noexcept;

// Sorts the range [first, size) of A ascending and then writes
// "Sous Tri fusion"; the line is written last, so the trace is in post-order.
// Splits at first + (size - first) / 2, so the right half is the longer one.
// Touches no element outside the range.
TRIS_API void sousTriFusion(long A[], std::size_t first, std::size_t size) noexcept;

// Merges the ascending runs [first, middle) and [middle, size) of A into one
// ascending run, writing "Malloc" and "CopySousTable". Each run is copied to a
// scratch table of its own length from malloc, released before returning; if
// either cannot be had, the runs are merged in place without allocating.
// Requires first <= middle <= size.
TRIS_API void fusion(long A[], std::size_t first, std::size_t middle, std::size_t size) noexcept;

// Copies the size elements mainT[id, id + size) to underT[0, size).
TRIS_API void copySousTable(const long mainT[], long underT[], std::size_t id,
                            std::size_t size) noexcept;

// Sorts A[0, n) ascending by straight insertion. Stable, in place, quadratic:
// best on small or nearly sorted tables. Writes nothing, allocates nothing.
TRIS_API void triInsertion(long A[], std::size_t n) noexcept;
