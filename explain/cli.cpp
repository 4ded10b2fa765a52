#include "cli.hpp"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "language.hpp"
#include "limits.hpp"
#include "output.hpp"
#include "text.hpp"
#include "values.hpp"

namespace explain {

namespace {

constexpr char kUsage[] =
    "Usage: tris-explain [OPTION]... [VALUE]...\n"
    "Sorts the VALUEs with the tris library's merge sort or insertion sort and\n"
    "shows how: as a tree of the sort's steps, as the trace the sort writes, as\n"
    "an SVG picture, as JSON Lines (every step) or as a step-through HTML page.\n"
    "With no VALUE, or with -, reads the values from standard input, separated\n"
    "by white space, commas or both (\"3, 2,5\" is three values); the no-break\n"
    "spaces U+00A0 and U+202F count as white space.\n"
    "\n"
    "  -s, --sort=SORT      merge (the default) or insertion\n"
    "  -f, --format=FORMAT  tree (the default), trace, svg, json or html\n"
    "  -o, --output=FILE    write to FILE, which is replaced only once complete;\n"
    "                       - is standard output\n"
    "  -m, --mistake=NAME   show instead the run of a mistake learners make, made\n"
    "                       from the sort's code with a line changed, of the sort\n"
    "                       it is a mistake in (at most 64 values); --mistake=list\n"
    "                       lists them\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "A long option may be shortened to any prefix of its name: --form=json.\n"
    "\n"
    "A VALUE is a decimal 64-bit signed integer: an optional sign (+, - or the\n"
    "minus sign U+2212), then digits.\n"
    "A negative VALUE is not an option; -- ends the options. A picture or a page\n"
    "holds at most 64 values.\n"
    "\n"
    "Exit status: 0 on success, 1 if the output cannot be written or memory runs\n"
    "out, 2 for bad usage or input.\n";

std::string argumentAt(int word) {
  return "argument " + decimal(word);
}

Result usage(std::string message) {
  return Result::failure(kStatusUsage, std::move(message));
}

bool looksNegative(const char* word) {
  return word[0] == '-' && word[1] >= '0' && word[1] <= '9';
}

// Takes the argument word as a value, or as "-" for standard input. A word
// that holds what separates values on standard input was most likely meant
// as several: the refusal says how to give them.
Result takeValue(char** argv, int word, Request& request) {
  if (std::strcmp(argv[word], "-") == 0) {
    request.fromStdin = true;
    request.stdinWord = word;
    return {};
  }
  long value = 0;
  const ValueError error = parseValue(argv[word], value);
  if (error != ValueError::None) {
    std::string message =
        argumentAt(word) + ": " + describe(error) + ": " + quotedStart(argv[word]);
    if (holdsSeparator(argv[word]))
      message += " (an argument is one value; commas and spaces separate values on standard input)";
    return usage(message);
  }
  request.values.push_back(value);
  request.valueWords.push_back(word);
  return {};
}

// Sets choice to the index of text among the N names that name(k) gives, or
// says why not, quoting the word given too when text is only part of it
// (--format=xml, -fxml).
template <class Name>
Result choose(std::size_t N, const std::string& text, const char* given, Name name,
              const char* what, int word, std::size_t& choice) {
  for (std::size_t k = 0; k < N; ++k) {
    if (text == name(k)) {
      choice = k;
      return {};
    }
  }
  std::string known;
  for (std::size_t k = 0; k < N; ++k)
    known += std::string(k == 0 ? "" : k + 1 == N ? " or " : ", ") + name(k);
  const std::string in = text == given ? "" : " in " + quotedStart(given);
  return usage(argumentAt(word) + ": unknown " + what + " " + quotedStart(text) + in + " (" +
               known + ")");
}

// Why getopt refused word: an option it does not know, or a value given to
// an option that takes none, for which glibc sets optopt to that option's
// code.
std::string badOption(const char* word, int code, const option* longOptions) {
  const std::string_view text(word);
  if (text.rfind("--", 0) == 0) {
    if (code != 0 && text.find('=') != std::string_view::npos) {
      for (const option* o = longOptions; o->name != nullptr; ++o) {
        if (o->val == code && o->has_arg == no_argument)
          return "option " + quoted(std::string("--") + o->name) +
                 " takes no value: " + quotedStart(text);
      }
    }
    return "unknown option " + quotedStart(text);
  }
  // A short option, and the word it is part of when that is longer. getopt
  // names a byte: the option is the whole character that byte starts, as
  // the word has it.
  const char byte = static_cast<char>(code);
  const std::size_t at = text.find(byte, 1);
  const std::string shown =
      "-" + std::string(at == std::string_view::npos
                            ? std::string_view(&byte, 1)
                            : text.substr(at, characterLength(text.substr(at))));
  return "unknown option " + quoted(shown) + (text == shown ? "" : " in " + quotedStart(text));
}

// The mistakes, a line each: the name, its sort and what it does, in French
// where the environment's language is French.
std::string mistakeList() {
  const bool french = common::languageOfEnvironment() == common::Language::French;
  std::size_t width = 0;
  for (std::size_t k = 0; k < mistakes::kMistakeCount; ++k)
    width = std::max(width, std::strlen(mistakes::kMistakes[k].name));
  std::string list;
  for (std::size_t k = 0; k < mistakes::kMistakeCount; ++k) {
    const mistakes::Mistake& m = mistakes::kMistakes[k];
    list += m.name;
    list.append(width + 2 - std::strlen(m.name), ' ');
    list += m.insertion ? "insertion  " : "merge      ";
    list += french ? m.french : m.english;
    list += '\n';
  }
  return list;
}

// A mistake's run holds at most as many values as a page, since its JSON
// steps each give the whole table.
std::size_t limitOf(const Request& request) {
  const std::size_t limit = request.format->limit;
  if (request.mistake == nullptr) return limit;
  return limit != 0 && limit < kPictureLimit ? limit : kPictureLimit;
}

const char* holderOf(const Request& request) {
  return request.format->holder != nullptr ? request.format->holder : "mistake's run";
}

}  // namespace

Result readCommandLine(int argc, char** argv, Request& request) {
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
      {"sort", required_argument, nullptr, 's'},
      {"format", required_argument, nullptr, 'f'},
      {"output", required_argument, nullptr, 'o'},
      {"mistake", required_argument, nullptr, 'm'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  static constexpr const char* kSorts[] = {"merge", "insertion"};
  const auto sortName = [](std::size_t k) { return kSorts[k]; };
  const auto formatName = [](std::size_t k) { return kFormats[k].name; };
  const auto mistakeName = [](std::size_t k) { return mistakes::kMistakes[k].name; };
  constexpr std::size_t kFormatCount = sizeof kFormats / sizeof kFormats[0];

  // The first value refused: the words after it are read for their options
  // only, since one of them may set the format, whose limit an earlier value
  // may pass; that value is then reported instead.
  Result refused;
  const auto take = [&](int word) {
    if (refused.ok()) refused = takeValue(argv, word, request);
  };
  const auto stop = [&](const Result& wrong) { return refused.ok() ? wrong : refused; };

  // 0 starts getopt afresh, also when it has read a command line before.
  optind = 0;
  opterr = 0;
  Result result;
  while (result.ok()) {
    const int word = optind == 0 ? 1 : optind;
    // "-" first: words that are not options come back in order, as code 1.
    const int code = getopt_long(argc, words.data(), "-:s:f:o:m:h", longOptions, nullptr);
    if (code == -1) break;
    // A value, or an option's value, is the last word getopt took.
    const int valueWord = optind - 1;
    const std::string value = optarg != nullptr ? original(optarg, valueWord) : "";
    std::size_t choice = 0;
    switch (code) {
      case 1:
        take(valueWord);
        break;
      case 's':
        request.sortWord = valueWord;
        result = choose(2, value, argv[valueWord], sortName, "sort", valueWord, choice);
        request.sort = static_cast<Sort>(choice);
        break;
      case 'f':
        result =
            choose(kFormatCount, value, argv[valueWord], formatName, "format", valueWord, choice);
        request.format = &kFormats[choice];
        break;
      case 'm':
        request.listMistakes = value == "list";
        request.mistake = nullptr;
        if (request.listMistakes) break;
        result = choose(mistakes::kMistakeCount, value, argv[valueWord], mistakeName, "mistake",
                        valueWord, choice);
        request.mistake = &mistakes::kMistakes[choice];
        break;
      case 'o':
        // "-" is standard output, as for the values it is standard input.
        request.toFile = value != "-";
        request.output = request.toFile ? value : "";
        break;
      case 'h':
        request.text = kUsage;
        return stop({});
      case kVersion:
        request.text = "tris-explain " TRIS_VERSION "\n";
        return stop({});
      case ':':
        return stop(
            usage(argumentAt(word) + ": option " + quotedStart(argv[word]) + " needs a value"));
      default:
        return stop(usage(argumentAt(word) + ": " + badOption(argv[word], optopt, longOptions)));
    }
  }
  if (!result.ok()) return stop(result);
  // Past "--", every word is a value.
  for (int i = optind; i < argc; ++i)
    take(i);
  // A mistake is of one sort: -s may name it, not the other.
  if (request.mistake != nullptr) {
    const Sort its = request.mistake->insertion ? Sort::Insertion : Sort::Merge;
    if (request.sortWord != 0 && request.sort != its) {
      const std::string named = kSorts[static_cast<std::size_t>(request.sort)];
      const char* given = argv[request.sortWord];
      const std::string in = named == given ? "" : " in " + quoted(given);
      return stop(usage(argumentAt(request.sortWord) + ": sort " + quoted(named) + in +
                        ": the mistake " + quoted(request.mistake->name) + " is one of the " +
                        kSorts[static_cast<std::size_t>(its)] + " sort"));
    }
    request.sort = its;
  }
  // The values taken all come before the one refused, if any.
  const std::size_t limit = limitOf(request);
  if (limit != 0 && request.values.size() > limit) {
    const int word = request.valueWords[limit];
    return usage(argumentAt(word) + ": " + tooMany(holderOf(request), limit) + ": " +
                 quotedStart(argv[word]));
  }
  if (!refused.ok()) return refused;
  if (request.listMistakes) {
    int word = request.values.empty() ? 0 : request.valueWords[0];
    if (request.fromStdin && (word == 0 || request.stdinWord < word)) word = request.stdinWord;
    if (word != 0)
      return usage(argumentAt(word) +
                   ": the list of mistakes takes no values: " + quotedStart(argv[word]));
    request.text = mistakeList();
    return {};
  }
  if (request.fromStdin && !request.values.empty()) {
    return usage(argumentAt(request.stdinWord) +
                 ": '-' (standard input) cannot be mixed with values given as arguments");
  }
  return {};
}

Result readInput(Request& request, int fd) {
  if (!request.values.empty()) return {};
  const std::size_t limit = limitOf(request);
  ReadResult read = readValues(fd, limit);
  if (read.readErrno != 0)
    return usage(std::string("standard input: ") + std::strerror(read.readErrno));
  if (read.error != ValueError::None || read.tooMany) {
    const std::string why = read.tooMany ? tooMany(holderOf(request), limit) : describe(read.error);
    return usage("line " + decimal(read.line) + ": " + why + ": " +
                 quoted(read.word, read.truncated));
  }
  request.values = std::move(read.values);
  return {};
}

void explainSort(Request& request) {
  request.format->write(request.values.data(), request.values.size(),
                        Run(request.sort, request.mistake), stdout);
}

namespace {

int fail(const Result& result) {
  std::fprintf(stderr, "tris-explain: %s\n", result.message().c_str());
  return result.status();
}

int runOrThrow(int argc, char** argv) {
  Request request;
  Result result = readCommandLine(argc, argv, request);
  if (result.ok() && request.text.empty()) result = readInput(request, STDIN_FILENO);
  if (!result.ok()) return fail(result);

  // Nothing is written before all the input is read and checked.
  Output out;
  if (request.toFile && (request.text.empty() || request.listMistakes)) {
    result = out.open(request.output);
    if (!result.ok()) return fail(result);
  }
  out.begin();
  if (!request.text.empty()) {
    std::fputs(request.text.c_str(), stdout);
  } else {
    explainSort(request);
  }
  result = out.commit();
  return result.ok() ? 0 : fail(result);
}

}  // namespace

// Memory that runs out anywhere is one error line, written without taking
// more, and a file being written is removed as the run unwinds.
int run(int argc, char** argv) {
  try {
    return runOrThrow(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("tris-explain: memory exhausted\n", stderr);
    return kStatusOutput;
  }
}

}  // namespace explain
