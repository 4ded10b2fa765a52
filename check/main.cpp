// tris-check: builds a learner's own sorts against a checking main and runs
// them on the cases that matter, each against the library's own answer.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "check.hpp"
#include "process.hpp"

namespace {

constexpr char kUsage[] =
    "Usage: tris-check [--format text|json] [--seconds N] [--confine try|require] FILE.cpp...\n"
    "Builds FILE.cpp... (the learner's triFusion, sousTriFusion, fusion, copySousTable and\n"
    "triInsertion) with $CXX, else c++, and checks each function against the tris library.\n"
    "\n"
    "  -f, --format FORMAT  text (the default) or json (the results of an autograder)\n"
    "  -s, --seconds N      the CPU seconds a case may take, 1 to 60 (the default 2)\n"
    "      --confine HOW    try (the default): the learner's code in a sandbox, else run with\n"
    "                       what still holds, said once; require: refuse to run it unsandboxed\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 every case passes, 1 one fails or is skipped, 2 the sources do not\n"
    "build, 3 bad usage or a source that cannot be read, 4 no compiler or another failure.\n";

int usageError(const char* what, const char* which) {
  std::fprintf(stderr, "tris-check: %s: %s\nTry 'tris-check --help'.\n", what, which);
  return check::kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
  check::Options options;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      if (a.empty()) return usageError("an empty file name, argument", std::to_string(i).c_str());
      options.sources.emplace_back(a);
    } else if (a == "--") {
      optionsEnd = true;
    } else if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : check::kCannotRun;
    } else if (a == "--version") {
      std::fputs("tris-check " TRIS_VERSION "\n", stdout);
      return std::fflush(stdout) == 0 ? 0 : check::kCannotRun;
    } else if (a == "-f" || a == "--format" || a.rfind("--format=", 0) == 0) {
      std::string_view format;
      if (a.rfind("--format=", 0) == 0) {
        format = a.substr(9);
      } else if (i + 1 < argc) {
        format = argv[++i];
      } else {
        return usageError("a format is needed after", argv[i]);
      }
      if (format != "text" && format != "json")
        return usageError("unknown format (text or json)", std::string(format).c_str());
      options.json = format == "json";
    } else if (a == "-s" || a == "--seconds" || a.rfind("--seconds=", 0) == 0) {
      std::string value;
      if (a.rfind("--seconds=", 0) == 0) {
        value = std::string(a.substr(10));
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        return usageError("a number of seconds is needed after", argv[i]);
      }
      const bool digits = !value.empty() && value.size() <= 2 &&
                          value.find_first_not_of("0123456789") == std::string::npos;
      const int seconds = digits ? std::stoi(value) : 0;
      if (seconds < 1 || seconds > 60)
        return usageError("not a number of seconds from 1 to 60", value.c_str());
      options.seconds = static_cast<unsigned>(seconds);
    } else if (a == "--confine" || a.rfind("--confine=", 0) == 0) {
      std::string_view how;
      if (a.rfind("--confine=", 0) == 0) {
        how = a.substr(10);
      } else if (i + 1 < argc) {
        how = argv[++i];
      } else {
        return usageError("try or require is needed after", argv[i]);
      }
      if (how != "try" && how != "require")
        return usageError("unknown confinement (try or require)", std::string(how).c_str());
      options.requireConfinement = how == "require";
    } else {
      return usageError("unknown option", argv[i]);
    }
  }
  if (options.sources.empty()) return usageError("no source given", "FILE.cpp...");

  int status = 0;
  try {
    check::Interrupts interrupts;
    status = check::run(options, check::textOfEnvironment());
    if (check::Interrupts::received() != 0) check::Interrupts::endByIt();
  } catch (const std::bad_alloc&) {
    // The temporary folder is gone by now, with the objects that held it.
    std::fputs("tris-check: memory exhausted\n", stderr);
    return check::kCannotRun;
  }
  return status;
}
