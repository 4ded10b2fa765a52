// tris-explain's command line and input, read and checked before anything is
// written, and the run that writes what the sort did to stdout.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace explain {

// In the order of their names on the command line.
enum class Sort { Merge, Insertion };
enum class Format { Tree, Trace, Svg, Json, Html };

// Exit statuses.
constexpr int kStatusOutput = 1;  // the output could not be written
constexpr int kStatusUsage = 2;   // bad usage or input
// What the reading functions return to go on; anything else is the status to
// exit with.
constexpr int kGoOn = -1;

struct Request {
  Sort sort = Sort::Merge;
  Format format = Format::Tree;
  bool toFile = false;  // -o FILE, with FILE in output
  std::string output;
  std::string text;  // --help or --version: what to write, and nothing else
  bool fromStdin = false;
  int stdinWord = 0;  // the word "-", when given
  std::vector<long> values;
  std::vector<int> valueWords;  // the word each value came from
};

// Reads the options, and the values given as arguments, into request, in the
// order of the words, so that the first bad word is the one reported: in
// message, one line without the program's name. Returns kGoOn, 0 with
// request.text set for --help and --version, or kStatusUsage.
int readCommandLine(int argc, char** argv, Request& request, std::string& message);

// Reads the values from the descriptor fd when none were given as arguments,
// and holds a picture or a page to its limit. Returns kGoOn or kStatusUsage,
// with message set.
int readInput(Request& request, int fd, std::string& message);

// Sorts request.values and writes to stdout what the sort did, in the format
// asked.
void explainSort(Request& request);

}  // namespace explain
