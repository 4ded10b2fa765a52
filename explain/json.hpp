// Every step of a sort as JSON Lines (RFC 8259, one object a line), written
// as the sort runs, in memory that does not grow with the table.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "json_string.hpp"
#include "steps.hpp"

namespace explain {

// Sorts T[0, n) with the library's code and writes to out, one object a
// line: {"event":"start","sort":...,"values":[...]}, the table as given;
// then an object for each step the observer receives, "event" its kind
// spelled as a function name (elementMerged) and the members its kind names,
// the table left out; last
// {"event":"end","values":[...]}, the sorted table. Values are written as
// exact integers.
void writeSteps(long T[], std::size_t n, const Run& run, std::FILE* out);

// Sorts T[0, n) as writeSteps does and writes only its last line, the
// sorted table and the work counted.
void writeCounts(long T[], std::size_t n, const Run& run, std::FILE* out);

using common::appendJsonString;

}  // namespace explain
