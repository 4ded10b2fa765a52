// A class checked in one command: each learner's folder, or file, of a
// folder checked by a tris-check of its own, several at once, their rows
// gathered into one CSV.
#pragma once

#include <cstddef>
#include <string>

#include "check.hpp"

namespace check {

// Checks each learner of folder, jobs at a time, with tris-check itself
// (self, its path) and options (their points, seconds and confinement),
// writing to stdout the CSV of their rows, in the order of their names,
// and to stderr a line as each learner is checked. A learner is a folder
// (the sources and headers in it and in its folders, three levels down at
// most, other files left out) or a file of a source;
// a name that starts with '.' is left out. The status: 0 once the CSV is
// written, whatever the learners' results; kBadUsage if folder cannot be
// read or holds no learner; kCannotRun if a learner's tris-check cannot be
// run or the CSV written.
int checkClass(const std::string& folder, std::size_t jobs, const std::string& self,
               const Options& options, const Text& text);

}  // namespace check
