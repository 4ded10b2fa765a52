// tris-explain's command line and input, read and checked before anything is
// written, and the run that writes what the sort did.
#pragma once

#include <string>
#include <vector>

#include "formats.hpp"
#include "result.hpp"

namespace explain {

struct Request {
  Sort sort = Sort::Merge;
  int sortWord = 0;  // the word of -s, when given
  // --mistake NAME: that mistake's run, of its own sort, instead of the
  // library's sort
  const mistakes::Mistake* mistake = nullptr;
  const Format* format = &kFormats[0];
  bool toFile = false;  // -o FILE, with FILE in output
  std::string output;
  // --help, --version or --mistake list: what to write, and nothing else;
  // the list goes where -o says, the other two to standard output
  std::string text;
  bool listMistakes = false;
  bool fromStdin = false;
  int stdinWord = 0;  // the word "-", when given
  std::vector<long> values;
  std::vector<int> valueWords;  // the word each value came from
};

// Reads the options, and the values given as arguments, into request, in the
// order of the words, so that the first bad word is the one reported; once
// the options are all read, the value past the format's limit is a bad word
// too. With --help or --version, request.text is what to write, and the rest
// is not read; with --mistake list too, once the other options are read and
// checked, and no value given.
Result readCommandLine(int argc, char** argv, Request& request);

// Reads the values from the descriptor fd when none were given as arguments,
// and holds a picture or a page to its limit: reading stops at the value past
// it.
Result readInput(Request& request, int fd);

// Sorts request.values and writes what the sort did to stdout, in the format
// asked.
void explainSort(Request& request);

// The whole program: reads the command line and the input, writes the
// output or one error line on stderr, and returns the exit status.
int run(int argc, char** argv);

}  // namespace explain
