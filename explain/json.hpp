// Every step of a sort as JSON Lines (RFC 8259, one object a line), written
// as the sort runs, in memory that does not grow with the table.
#pragma once

#include <cstddef>
#include <cstdio>

namespace explain {

enum class StepsOf { Merge, Insertion };

// Sorts A[0, n) with the library's code and writes to out, one object a
// line: {"event":"start","sort":...,"values":[...]}, the table as given;
// then an object for each step the observer receives, "event" its kind
// spelled as a function name (elementMerged) and the members its kind names,
// the table left out; last
// {"event":"end","values":[...]}, the sorted table. Values are written as
// exact integers.
void writeSteps(long A[], std::size_t n, StepsOf sort, std::FILE* out);

}  // namespace explain
