// tris-explain: shows how the library's sorts sort a table given by the user,
// as a tree of their steps, as the demonstration's trace, or as a picture.
#include <getopt.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "output.hpp"
#include "svg.hpp"
#include "tree.hpp"
#include "tris.hpp"
#include "utils.hpp"
#include "values.hpp"

namespace {

constexpr int kStatusOutput = 1;  // the output could not be written
constexpr int kStatusUsage = 2;   // bad usage or input

constexpr char kUsage[] =
    "Usage: tris-explain [OPTION]... [VALUE]...\n"
    "Sorts the VALUEs with the tris library's merge sort or insertion sort and\n"
    "shows how: as a tree of the sort's steps, as the trace the sort writes, or\n"
    "as an SVG picture. With no VALUE, or with -, reads the values from standard\n"
    "input, separated by any whitespace.\n"
    "\n"
    "  -s, --sort=SORT      merge (the default) or insertion\n"
    "  -f, --format=FORMAT  tree (the default), trace or svg\n"
    "  -o, --output=FILE    write to FILE, which is replaced only once complete;\n"
    "                       - is standard output\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "A VALUE is a decimal 64-bit signed integer: an optional sign, then digits.\n"
    "A negative VALUE is not an option; -- ends the options. A picture holds at\n"
    "most 64 values.\n"
    "\n"
    "Exit status: 0 on success, 1 if the output cannot be written, 2 for bad\n"
    "usage or input.\n";

// In the order of their names on the command line (kSorts, kFormats).
enum class Sort { Merge, Insertion };
enum class Format { Tree, Trace, Svg };

struct Request {
  Sort sort = Sort::Merge;
  Format format = Format::Tree;
  std::string output;
  bool fromStdin = false;
  int stdinWord = 0;  // the word "-", when given
  std::vector<long> values;
  std::vector<int> valueWords;  // the word each value came from
};

void report(const std::string& message) {
  std::fprintf(stderr, "tris-explain: %s\n", message.c_str());
}

std::string argumentAt(int word) {
  return "argument " + std::to_string(word);
}

// Writes text to stdout and hands it over, for --help and --version.
int writeAndExit(const char* text) {
  std::fputs(text, stdout);
  explain::Output out;
  std::string message;
  if (!out.commit(message)) {
    report(message);
    return kStatusOutput;
  }
  return 0;
}

// Writes T[0, n) as the demonstration does, whatever n: affichertab takes
// an int count.
void showTable(const long T[], std::size_t n) {
  while (n != 0) {
    const std::size_t part = n < static_cast<std::size_t>(INT_MAX) ? n : INT_MAX;
    affichertab(T, static_cast<int>(part));
    T += part;
    n -= part;
  }
}

bool looksNegative(const char* word) {
  return word[0] == '-' && word[1] >= '0' && word[1] <= '9';
}

// Where a command line stops: -1 to go on, else the status to exit with.
constexpr int kGoOn = -1;

// Takes the argument word as a value, or as "-" for standard input.
int takeValue(char** argv, int word, Request& request) {
  if (std::strcmp(argv[word], "-") == 0) {
    request.fromStdin = true;
    request.stdinWord = word;
    return kGoOn;
  }
  long value = 0;
  const explain::ValueError error = explain::parseValue(argv[word], value);
  if (error != explain::ValueError::None) {
    report(argumentAt(word) + ": " + explain::describe(error) + ": " + explain::quoted(argv[word]));
    return kStatusUsage;
  }
  request.values.push_back(value);
  request.valueWords.push_back(word);
  return kGoOn;
}

// Sets choice to the index of text among names, or reports it.
template <std::size_t N>
int choose(const std::string& text, const char* const (&names)[N], const char* what, int word,
           int& choice) {
  for (std::size_t k = 0; k < N; ++k) {
    if (text == names[k]) {
      choice = static_cast<int>(k);
      return kGoOn;
    }
  }
  std::string known;
  for (std::size_t k = 0; k < N; ++k)
    known += std::string(k == 0 ? "" : k + 1 == N ? " or " : ", ") + names[k];
  report(argumentAt(word) + ": unknown " + what + " " + explain::quoted(text) + " (" + known + ")");
  return kStatusUsage;
}

// Reads the options, and the values given as arguments, into request, in
// the order of the words, so that the first bad word is the one reported.
int readCommandLine(int argc, char** argv, Request& request) {
  // getopt would read a word such as -12 as options: it sees a stand-in for
  // such a word, which does not start with '-', and whatever it hands back
  // is read from argv at the same place.
  std::vector<std::string> standIns(static_cast<std::size_t>(argc));
  std::vector<char*> words(argv, argv + argc);
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (looksNegative(argv[i])) {
      standIns[i] = "N";
      words[i] = standIns[i].data();
    }
  }
  words.push_back(nullptr);
  const auto original = [&](const char* text, int word) {
    return std::string(text == words[static_cast<std::size_t>(word)] ? argv[word] : text);
  };

  enum { kVersion = 256 };
  const option longOptions[] = {
      {"sort", required_argument, nullptr, 's'},   {"format", required_argument, nullptr, 'f'},
      {"output", required_argument, nullptr, 'o'}, {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0},
  };
  static constexpr const char* kSorts[] = {"merge", "insertion"};
  static constexpr const char* kFormats[] = {"tree", "trace", "svg"};

  opterr = 0;
  int status = kGoOn;
  while (status == kGoOn) {
    const int word = optind;
    // "-" first: words that are not options come back in order, as code 1.
    const int code = getopt_long(argc, words.data(), "-:s:f:o:h", longOptions, nullptr);
    if (code == -1) break;
    // A value, or an option's value, is the last word getopt took.
    const int valueWord = optind - 1;
    const std::string value = optarg != nullptr ? original(optarg, valueWord) : "";
    int choice = 0;
    switch (code) {
      case 1:
        status = takeValue(argv, valueWord, request);
        break;
      case 's':
        status = choose(value, kSorts, "sort", valueWord, choice);
        request.sort = static_cast<Sort>(choice);
        break;
      case 'f':
        status = choose(value, kFormats, "format", valueWord, choice);
        request.format = static_cast<Format>(choice);
        break;
      case 'o':
        // "-" is standard output, as for the values it is standard input.
        request.output = value == "-" ? "" : value;
        break;
      case 'h':
        return writeAndExit(kUsage);
      case kVersion:
        return writeAndExit("tris-explain " TRIS_VERSION "\n");
      case ':':
        report(argumentAt(word) + ": option " + explain::quoted(argv[word]) + " needs a value");
        return kStatusUsage;
      default: {
        const char shortOption[] = {'-', static_cast<char>(optopt), '\0'};
        report(argumentAt(word) + ": unknown option " +
               explain::quoted(optopt != 0 ? shortOption : argv[word]));
        return kStatusUsage;
      }
    }
  }
  // Past "--", every word is a value.
  for (int i = optind; status == kGoOn && i < argc; ++i)
    status = takeValue(argv, i, request);
  if (status == kGoOn && request.fromStdin && !request.values.empty()) {
    report(argumentAt(request.stdinWord) +
           ": '-' (standard input) cannot be mixed with values given as arguments");
    status = kStatusUsage;
  }
  return status;
}

// Reads the values from standard input when none were given as arguments,
// and holds a picture to its limit.
int readInput(Request& request) {
  const std::size_t limit = request.format == Format::Svg ? explain::kPictureLimit : 0;
  std::string limitWhere;
  if (request.values.empty()) {
    explain::ReadResult read = explain::readValues(STDIN_FILENO, limit);
    if (read.readErrno != 0) {
      report(std::string("standard input: ") + std::strerror(read.readErrno));
      return kStatusUsage;
    }
    if (read.error != explain::ValueError::None) {
      report("line " + std::to_string(read.line) + ": " + explain::describe(read.error) + ": " +
             explain::quoted(read.word, read.truncated));
      return kStatusUsage;
    }
    request.values = std::move(read.values);
    limitWhere = "line " + std::to_string(read.limitLine);
  } else if (limit != 0 && request.values.size() > limit) {
    limitWhere = argumentAt(request.valueWords[limit]);
  }
  if (limit != 0 && request.values.size() > limit) {
    report(limitWhere + ": too many values for a picture: " +
           std::to_string(request.values.size()) + ", at most " + std::to_string(limit));
    return kStatusUsage;
  }
  return kGoOn;
}

// Sorts the table and writes what the sort did to stdout, in the format asked.
void explainSort(Request& request) {
  long* const T = request.values.data();
  const std::size_t n = request.values.size();
  const bool merge = request.sort == Sort::Merge;
  switch (request.format) {
    case Format::Trace:
      showTable(T, n);
      std::putchar('\n');
      if (merge) {
        triFusion(T, n);
      } else {
        triInsertion(T, n);
      }
      showTable(T, n);
      break;
    case Format::Tree:
      if (merge) {
        explain::writeMergeTree(T, n);
      } else {
        explain::writeInsertionTree(T, n);
      }
      break;
    case Format::Svg:
      if (merge) {
        explain::writeMergePicture(T, n);
      } else {
        explain::writeInsertionPicture(T, n);
      }
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  int status = readCommandLine(argc, argv, request);
  if (status == kGoOn) status = readInput(request);
  if (status != kGoOn) return status;

  // Nothing is written before all the input is read and checked.
  explain::Output out;
  std::string message;
  if (!out.open(request.output, message)) {
    report(message);
    return kStatusOutput;
  }
  explainSort(request);
  if (!out.commit(message)) {
    report(message);
    return kStatusOutput;
  }
  return 0;
}
