// tris-check: builds a learner's own sorts against a checking main and runs
// them on the cases that matter, each against the library's own answer.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "check.hpp"
#include "class.hpp"
#include "process.hpp"
#include "quote.hpp"
#include "report.hpp"

namespace {

// Shown on standard output for -h and --help only; a bad command line goes through reportStop
// instead. The ranges given here, such as 1 to 64 learners and 1 to 60 seconds, are enforced
// separately by the branches of checkMain, so a change to one needs the same change in the other.
constexpr char kUsage[] =
    "Usage: tris-check [OPTION]... FILE...\n"
    "  or:  tris-check --class FOLDER [-j N] [OPTION]...\n"
    "Builds FILE... (the learner's triFusion, sousTriFusion, fusion, copySousTable and\n"
    "triInsertion, in C sources .c built with $CC, else cc, or C++ ones .cpp built with\n"
    "$CXX, else c++; headers .h and .hpp included) and checks each function against the\n"
    "tris library. With --class, checks each learner's folder or file in FOLDER and\n"
    "writes one CSV of their results.\n"
    "\n"
    "  -f, --format FORMAT  text (the default); json, the results of Gradescope;\n"
    "                       prairielearn; vpl, the lines of Moodle's VPL; or csv, a row\n"
    "      --learner NAME   the learner named in the csv row (the first file's name)\n"
    "      --class FOLDER   check each learner of FOLDER, its CSV on standard output\n"
    "  -j, --jobs N         the learners checked at once with --class, 1 to 64\n"
    "      --points N       the points of a submission that passes every case (100)\n"
    "      --visibility V   Gradescope's visibility of the tests: visible, hidden,\n"
    "                       after_due_date or after_published\n"
    "  -s, --seconds N      the CPU seconds a case may take, 1 to 60 (the default 2)\n"
    "      --confine HOW    try (the default): the learner's code in a sandbox, else run with\n"
    "                       what still holds, said once; require: refuse to run it unsandboxed\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 every case passes, 1 one fails or is skipped, 2 the sources do not\n"
    "build, 3 bad usage or a source that cannot be read, 4 no compiler or another failure.\n";

// Standard output flushed, or the reason it could not be said.
int flushed(std::string_view what, const check::Text& text) {
  // fputs may only fill the stream's buffer, so a full disk or a failed write can first show here;
  // the 0 returned is the exit status.
  if (std::fflush(stdout) == 0) return 0;
  const std::string line = std::string(what) + std::string(text.colon) + std::strerror(errno);
  std::fprintf(stderr, "tris-check: %s\n", line.c_str());
  return check::kCannotRun;
}

// tris-check's whole run but for memory that runs out, which main says.
int checkMain(int argc, char** argv, const check::Text& text, check::Options& options) {
  // The first fault of the command line, said once it is read whole, so
  // that a format for graders given anywhere in it has its result.
  std::string fault;
  // One line: what is wrong, and the word it is about, quoted as every
  // program's messages quote a word of the user's.
  const auto refuse = [&fault, &text](std::string_view what, std::string_view which = {}) {
    // Later faults are dropped but reading goes on: "--points 0 --format json" keeps the fault
    // about points, and reportStop still gets the json format.
    if (fault.empty())
      fault = std::string(what) +
              (which.empty() ? "" : std::string(text.colon) + common::quoted(which));
  };
  std::string classFolder;
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 32 threads
  // become 8. Only -j can go above 8.
  std::size_t jobs = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // The value of option name, given as --name=VALUE or as the next
    // argument; nullopt, said, if there is none.
    const auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
      const std::string prefix = std::string(name) + "=";
      // "--points=50" gives "50", and "--points=" gives an empty value rather than nullopt, so
      // each caller has to deal with an empty word.
      if (a.rfind(prefix, 0) == 0) return a.substr(prefix.size());
      // Moves the loop's own index, so that the value is not read again as an option or a file.
      // The next word is taken whatever it is: "--learner --format" names the learner "--format".
      if (i + 1 < argc) return std::string_view(argv[++i]);
      refuse(check::fill(text.needsValue, {common::quoted(a)}));
      return std::nullopt;
    };
    const auto is = [&a](std::string_view name, std::string_view shortName = "") {
      // The "=" is part of the match so that "--classes" is not taken for "--class". A short name
      // matches only as a whole word: "-j 4" works, while "-j4" and "-j=4" end as unknown options.
      return a == name || (!shortName.empty() && a == shortName) ||
             a.rfind(std::string(name) + "=", 0) == 0;
    };
    // Emptiness is tested before a[0] is read. After "--" even "--help" is a source, and "-" alone
    // is one anywhere.
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      // An empty name has nothing to quote, so its position is given instead.
      if (a.empty()) refuse(check::fill(text.emptyFileName, {std::to_string(i)}));
      if (!a.empty()) options.sources.emplace_back(a);
    } else if (a == "--") {
      optionsEnd = true;
    } else if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      // Returns at once, whatever was refused before: "--points 0 --help" prints the help and
      // exits with 0.
      return flushed(text.cannotWriteHelp, text);
    } else if (a == "--version") {
      // TRIS_VERSION has to be a string literal, since it is joined to its neighbours at compile
      // time.
      std::fputs("tris-check " TRIS_VERSION "\n", stdout);
      return flushed(text.cannotWriteVersion, text);
    } else if (is("--format", "-f")) {
      const auto format = valueOf("--format");
      if (!format) continue;
      if (*format == "text") {
        options.format = check::Format::Text;
      } else if (*format == "json" || *format == "gradescope") {
        // "gradescope" is a second spelling of "json" that the usage text does not list.
        options.format = check::Format::Gradescope;
      } else if (*format == "prairielearn") {
        options.format = check::Format::PrairieLearn;
      } else if (*format == "vpl") {
        options.format = check::Format::Vpl;
      } else if (*format == "csv") {
        options.format = check::Format::Csv;
      } else {
        refuse(text.unknownFormat, *format);
      }
    } else if (is("--learner")) {
      const auto value = valueOf("--learner");
      if (value) options.learner = std::string(*value);
    } else if (is("--class")) {
      const auto value = valueOf("--class");
      if (value) classFolder = std::string(*value);
      // An empty classFolder also means that --class was not given, so the fault has to be
      // recorded here; the checks after the loop could not tell the two apart.
      if (value && value->empty()) refuse("an empty folder name after --class");
    } else if (is("--jobs", "-j")) {
      const auto value = valueOf("--jobs");
      if (!value) continue;
      // Both tests keep std::stoi from throwing, as main catches only std::bad_alloc. "12" gives
      // 12, while "", "+4" and "100" give 0, which the range check then refuses.
      const bool digits = !value->empty() && value->size() <= 2 &&
                          value->find_first_not_of("0123456789") == std::string_view::npos;
      const int n = digits ? std::stoi(std::string(*value)) : 0;
      if (n < 1 || n > 64) refuse("not a number of learners at once from 1 to 64", *value);
      if (n >= 1 && n <= 64) jobs = static_cast<std::size_t>(n);
    } else if (is("--points")) {
      const auto value = valueOf("--points");
      if (!value) continue;
      // Six digits at most, so the largest value is 999999, which fits an int; "1000000" becomes 0
      // and is refused like "0".
      const bool digits = !value->empty() && value->size() <= 6 &&
                          value->find_first_not_of("0123456789") == std::string_view::npos;
      const int points = digits ? std::stoi(std::string(*value)) : 0;
      if (points < 1) refuse(text.notPoints, *value);
      if (points >= 1) options.points = points;
    } else if (is("--visibility")) {
      const auto value = valueOf("--visibility");
      if (!value) continue;
      if (*value != "visible" && *value != "hidden" && *value != "after_due_date" &&
          *value != "after_published") {
        refuse(text.unknownVisibility, *value);
      } else {
        options.visibility = std::string(*value);
      }
    } else if (is("--seconds", "-s")) {
      const auto value = valueOf("--seconds");
      if (!value) continue;
      const bool digits = !value->empty() && value->size() <= 2 &&
                          value->find_first_not_of("0123456789") == std::string_view::npos;
      const int seconds = digits ? std::stoi(std::string(*value)) : 0;
      // "05" passes as 5; "61" is refused, and options.seconds keeps the value it had.
      if (seconds < 1 || seconds > 60) refuse(text.notSeconds, *value);
      if (seconds >= 1 && seconds <= 60) options.seconds = static_cast<unsigned>(seconds);
    } else if (is("--confine")) {
      const auto how = valueOf("--confine");
      if (!how) continue;
      if (*how != "try" && *how != "require") refuse(text.unknownConfinement, *how);
      // The last --confine wins. An unknown word gives false here, but the fault just recorded
      // stops the run before any source is checked.
      options.requireConfinement = *how == "require";
    } else {
      refuse(text.unknownOption, a);
    }
  }
  // These checks wait for the end of the loop because files and options may come in any order.
  if (!classFolder.empty() && !options.sources.empty())
    refuse("files given with --class, which takes its learners from its folder",
           options.sources.front());
  // Text is let through because it is the default, and nothing records whether the user asked for
  // it.
  if (!classFolder.empty() && options.format != check::Format::Text &&
      options.format != check::Format::Csv)
    refuse("--class writes a CSV: no other format");
  if (classFolder.empty() && options.sources.empty()) refuse(text.noSource);
  if (!classFolder.empty() && fault.empty()) {
    char self[4096];
    // readlink adds no terminating null, so the path is built below from length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
      const std::string line =
          std::string(text.noOwnProgram) + std::string(text.colon) + std::strerror(errno);
      std::fprintf(stderr, "tris-check: %s\n", line.c_str());
      return check::kCannotRun;
    }
    // Made before any child is started and kept until checkClass returns: its constructor blocks
    // the ending signals and installs their handler, and its destructor undoes both.
    check::Interrupts interrupts;
    const int status = check::checkClass(
        classFolder, jobs, std::string(self, static_cast<std::size_t>(length)), options, text);
    if (check::Interrupts::received() != 0) check::Interrupts::endByIt();
    return status;
  }
  // Said before Interrupts exists, so a refused command line never changes how signals are
  // handled.
  if (!fault.empty()) return check::reportStop({check::kBadUsage, fault, ""}, options, text);

  check::Interrupts interrupts;
  const int status = check::run(options, text);
  // Tested only once run has returned, so that its local objects are already destroyed when the
  // signal is acted on.
  if (check::Interrupts::received() != 0) check::Interrupts::endByIt();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // This and options are declared outside the try so that the handler can still use them, with
  // whatever format had been read by then.
  const check::Text& text = check::textOfEnvironment();
  check::Options options;
  try {
    return checkMain(argc, argv, text, options);
  } catch (const std::bad_alloc&) {
    // The temporary folder is gone by now, with the objects that held it;
    // a grader's format still gets its result, if there is memory for it.
    try {
      // Copying the message into a std::string may itself run out of memory, hence the inner try.
      return check::reportStop({check::kCannotRun, std::string(text.memoryExhausted), ""}, options,
                               text);
    } catch (const std::bad_alloc&) {
      // Printed straight from its characters and size, without building another std::string.
      std::fprintf(stderr, "tris-check: %.*s\n", static_cast<int>(text.memoryExhausted.size()),
                   text.memoryExhausted.data());
      return check::kCannotRun;
    }
  }
}
