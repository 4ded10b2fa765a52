// The tree of a sort's steps, written as the sort runs: one row a step, in
// the order the steps start, in memory that does not grow with the table.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "formats.hpp"

namespace explain {

// Sorts T[0, n) with the library's code and writes its tree to out. For the
// merge sort: a row for each call of the recursion with the range it sorts
// and its values before, and a row for each merge with its two runs and its
// result; beside each row, the lines that step writes in the trace format:
// the last line of a call (its "Sous Tri fusion"), the two lines of a merge
// ("Malloc", "CopySousTable"). For the insertion sort: a row for each
// inserted key, with its index i, the key cle, how many elements moved up,
// and the table after.
void writeTree(long T[], std::size_t n, const Run& run, std::FILE* out);

// T[0, n) as the rows show values: all of them up to eight, else the first
// and last four around "...", and the count.
void appendValues(std::string& text, const long T[], std::size_t n);

}  // namespace explain
