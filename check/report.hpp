// The verdicts written, in the format asked for: what the cases found, or
// what stopped them.
#pragma once

#include "build.hpp"
#include "check.hpp"
#include "runs.hpp"
#include "text.hpp"

namespace check {

// The first line of a CSV of results, after UTF-8's byte order mark: the
// learner, the score, the maximum, a column a function, the first failure.
std::string csvHeader();

// A function's share of the points, in hundredths: copySousTable 10,
// fusion 30, sousTriFusion 20, triFusion 15, triInsertion 25.
double weightOf(Function f) noexcept;

// Writes text to stdout; false with errno set if it could not be written.
// A regular file is then cut back to where the text began, so that it
// holds the text whole or not at all (a file-size limit, a full disk).
bool writeWhole(const std::string& text);

// Writes the results to stdout; the status they make, or kCannotRun (said
// on stderr) if they cannot be written.
int report(const Results& results, const Options& options, const Text& text);

// Writes what stopped the checks: on stderr, and as a result on stdout in
// the formats made for graders; stop's status, or kCannotRun if it cannot
// be written.
int reportStop(const Stop& stop, const Options& options, const Text& text);

}  // namespace check
