// The tree of a sort's steps, written to stdout as the sort runs: one row a
// step, in the order the steps start, in memory that does not grow with the
// table.
#pragma once

#include <cstddef>
#include <string>

namespace explain {

// Sorts A[0, n) with triFusion's code and writes its tree: a row for each
// call of the recursion with the range it sorts and its values before, and a
// row for each merge with its two runs and its result. Beside each row, the
// lines that step writes in the trace format: the last line of a call (its
// "Sous Tri fusion"), the two lines of a merge ("Malloc", "CopySousTable").
void writeMergeTree(long A[], std::size_t n);

// Sorts A[0, n) with triInsertion's code and writes a row for each inserted
// key: its index i, the key cle, how many elements moved up, the table after.
void writeInsertionTree(long A[], std::size_t n);

// T[0, n) as the rows show values: all of them up to eight, else the first
// and last four around "...", and the count.
void appendValues(std::string& text, const long T[], std::size_t n);

}  // namespace explain
