#include "cli.hpp"

#include <getopt.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "html.hpp"
#include "json.hpp"
#include "svg.hpp"
#include "tree.hpp"
#include "tris.hpp"
#include "utils.hpp"
#include "values.hpp"

namespace explain {

namespace {

constexpr char kUsage[] =
    "Usage: tris-explain [OPTION]... [VALUE]...\n"
    "Sorts the VALUEs with the tris library's merge sort or insertion sort and\n"
    "shows how: as a tree of the sort's steps, as the trace the sort writes, as\n"
    "an SVG picture, as JSON Lines (every step) or as a step-through HTML page.\n"
    "With no VALUE, or with -, reads the values from standard input, separated\n"
    "by any whitespace.\n"
    "\n"
    "  -s, --sort=SORT      merge (the default) or insertion\n"
    "  -f, --format=FORMAT  tree (the default), trace, svg, json or html\n"
    "  -o, --output=FILE    write to FILE, which is replaced only once complete;\n"
    "                       - is standard output\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "A VALUE is a decimal 64-bit signed integer: an optional sign, then digits.\n"
    "A negative VALUE is not an option; -- ends the options. A picture or a page\n"
    "holds at most 64 values.\n"
    "\n"
    "Exit status: 0 on success, 1 if the output cannot be written, 2 for bad\n"
    "usage or input.\n";

std::string argumentAt(int word) {
  return "argument " + std::to_string(word);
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

// Takes the argument word as a value, or as "-" for standard input.
int takeValue(char** argv, int word, Request& request, std::string& message) {
  if (std::strcmp(argv[word], "-") == 0) {
    request.fromStdin = true;
    request.stdinWord = word;
    return kGoOn;
  }
  long value = 0;
  const ValueError error = parseValue(argv[word], value);
  if (error != ValueError::None) {
    message = argumentAt(word) + ": " + describe(error) + ": " + quoted(argv[word]);
    return kStatusUsage;
  }
  request.values.push_back(value);
  request.valueWords.push_back(word);
  return kGoOn;
}

// Sets choice to the index of text among names, or says why not.
template <std::size_t N>
int choose(const std::string& text, const char* const (&names)[N], const char* what, int word,
           int& choice, std::string& message) {
  for (std::size_t k = 0; k < N; ++k) {
    if (text == names[k]) {
      choice = static_cast<int>(k);
      return kGoOn;
    }
  }
  std::string known;
  for (std::size_t k = 0; k < N; ++k)
    known += std::string(k == 0 ? "" : k + 1 == N ? " or " : ", ") + names[k];
  message = argumentAt(word) + ": unknown " + what + " " + quoted(text) + " (" + known + ")";
  return kStatusUsage;
}

// The most values a format holds, or 0 for no limit.
std::size_t limitOf(Format format) {
  return format == Format::Svg || format == Format::Html ? kPictureLimit : 0;
}

}  // namespace

int readCommandLine(int argc, char** argv, Request& request, std::string& message) {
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
  static constexpr const char* kFormats[] = {"tree", "trace", "svg", "json", "html"};

  // 0 starts getopt afresh, also when it has read a command line before.
  optind = 0;
  opterr = 0;
  int status = kGoOn;
  while (status == kGoOn) {
    const int word = optind == 0 ? 1 : optind;
    // "-" first: words that are not options come back in order, as code 1.
    const int code = getopt_long(argc, words.data(), "-:s:f:o:h", longOptions, nullptr);
    if (code == -1) break;
    // A value, or an option's value, is the last word getopt took.
    const int valueWord = optind - 1;
    const std::string value = optarg != nullptr ? original(optarg, valueWord) : "";
    int choice = 0;
    switch (code) {
      case 1:
        status = takeValue(argv, valueWord, request, message);
        break;
      case 's':
        status = choose(value, kSorts, "sort", valueWord, choice, message);
        request.sort = static_cast<Sort>(choice);
        break;
      case 'f':
        status = choose(value, kFormats, "format", valueWord, choice, message);
        request.format = static_cast<Format>(choice);
        break;
      case 'o':
        // "-" is standard output, as for the values it is standard input.
        request.toFile = value != "-";
        request.output = request.toFile ? value : "";
        break;
      case 'h':
        request.text = kUsage;
        return 0;
      case kVersion:
        request.text = "tris-explain " TRIS_VERSION "\n";
        return 0;
      case ':':
        message = argumentAt(word) + ": option " + quoted(argv[word]) + " needs a value";
        return kStatusUsage;
      default: {
        const char shortOption[] = {'-', static_cast<char>(optopt), '\0'};
        message =
            argumentAt(word) + ": unknown option " + quoted(optopt != 0 ? shortOption : argv[word]);
        return kStatusUsage;
      }
    }
  }
  // Past "--", every word is a value.
  for (int i = optind; status == kGoOn && i < argc; ++i)
    status = takeValue(argv, i, request, message);
  if (status == kGoOn && request.fromStdin && !request.values.empty()) {
    message = argumentAt(request.stdinWord) +
              ": '-' (standard input) cannot be mixed with values given as arguments";
    status = kStatusUsage;
  }
  return status;
}

int readInput(Request& request, int fd, std::string& message) {
  const std::size_t limit = limitOf(request.format);
  std::string limitWhere;
  if (request.values.empty()) {
    ReadResult read = readValues(fd, limit);
    if (read.readErrno != 0) {
      message = std::string("standard input: ") + std::strerror(read.readErrno);
      return kStatusUsage;
    }
    if (read.error != ValueError::None) {
      message = "line " + std::to_string(read.line) + ": " + describe(read.error) + ": " +
                quoted(read.word, read.truncated);
      return kStatusUsage;
    }
    request.values = std::move(read.values);
    limitWhere = "line " + std::to_string(read.limitLine);
  } else if (limit != 0 && request.values.size() > limit) {
    limitWhere = argumentAt(request.valueWords[limit]);
  }
  if (limit != 0 && request.values.size() > limit) {
    message =
        limitWhere + ": " +
        tooMany(request.format == Format::Svg ? "picture" : "page", request.values.size(), limit);
    return kStatusUsage;
  }
  return kGoOn;
}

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
        writeMergeTree(T, n);
      } else {
        writeInsertionTree(T, n);
      }
      break;
    case Format::Svg:
      if (merge) {
        writeMergePicture(T, n);
      } else {
        writeInsertionPicture(T, n);
      }
      break;
    case Format::Json:
      writeSteps(T, n, merge ? StepsOf::Merge : StepsOf::Insertion, stdout);
      break;
    case Format::Html:
      writePage(T, n, merge ? StepsOf::Merge : StepsOf::Insertion, stdout);
      break;
  }
}

}  // namespace explain
