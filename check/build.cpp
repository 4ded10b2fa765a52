#include "build.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "cases.hpp"
#include "check.hpp"
#include "embedded.hpp"
#include "process.hpp"
#include "quote.hpp"

namespace check {
namespace {

constexpr std::size_t kCompilerOutputLimit = 64 << 10;
constexpr std::size_t kShownCompilerLines = 8;

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// The compiler's output cut to its first lines, the temporary folder's name
// taken out of it, every line safe to show.
std::string shortened(std::string output, const std::string& folder, const Text& text) {
  replaceAll(output, folder + "/", "");
  std::istringstream in(output);
  std::string line;
  std::string out;
  std::size_t lines = 0;
  while (std::getline(in, line)) {
    if (lines++ < kShownCompilerLines) out += "  " + common::shown(line, 200) + "\n";
  }
  if (lines > kShownCompilerLines) {
    out += "  " + fill(text.moreLines, {std::to_string(lines - kShownCompilerLines)}) + "\n";
  }
  return out;
}

// The library's header as a learner's source may include it: with noexcept
// only if their own declarations have it, since the two must agree.
std::string headerFor(std::string_view header, bool withNoexcept) {
  std::string text(header);
  if (!withNoexcept) replaceAll(text, " noexcept;", ";");
  return text;
}

// The compiler's output, kept up to a limit.
std::function<void(std::string_view)> keptIn(std::string& out) {
  return [&out](std::string_view chunk) {
    out.append(chunk.substr(0, kCompilerOutputLimit - std::min(kCompilerOutputLimit, out.size())));
  };
}

bool succeeded(const Finished& f) {
  return f.end == Finished::End::Exited && f.code == 0;
}

}  // namespace

bool writeHeaders(const std::string& folder, const std::vector<Source>& sources,
                  std::string& error) {
  const bool withNoexcept = saysNoexcept(sources);
  const std::string include = folder + "/include";
  const std::string trisApi(kApiHeader);
  const std::string trisHeader = headerFor(kTrisHeader, withNoexcept);
  const std::string utilsHeader = headerFor(kUtilsHeader, withNoexcept);
  bool made = mkdir(include.c_str(), 0700) == 0 && mkdir((include + "/tris").c_str(), 0700) == 0;
  if (!made) error = include + ": " + std::strerror(errno);
  for (const std::string& at : {include, include + "/tris"}) {
    made = made && writeFile(at + "/api.hpp", trisApi, error) &&
           writeFile(at + "/tris.hpp", trisHeader, error) &&
           writeFile(at + "/utils.hpp", utilsHeader, error) &&
           writeFile(at + "/observer.hpp", kObserverHeader, error);
  }
  return made && writeFile(folder + "/harness.cpp", kHarness, error) &&
         writeFile(include + "/value.hpp", standardIncludes(sources) + std::string(kValueHeader),
                   error);
}

bool build(const std::string& compiler, const std::string& folder,
           const std::vector<Source>& sources, const Text& text, Build& built, Stop& stop) {
  const std::string include = folder + "/include";
  // Each source and the checking main compiled at once, twice: as they are,
  // and with long standing for the type that tells equal values apart
  // (value.hpp, included ahead of each source). Then each set is linked.
  const std::size_t n = sources.size();
  std::vector<Spawn> compiles;
  std::vector<std::string> outputs(2 * (n + 1));
  std::vector<std::string> objects;
  for (std::size_t i = 0; i < 2 * (n + 1); ++i) {
    const bool counting = i > n;
    const std::size_t k = counting ? i - n - 1 : i;
    Spawn s;
    const std::string object =
        folder + "/" + (counting ? "counting-" : "") + std::to_string(k) + ".o";
    if (k < n) {
      // A name that starts with '-' is a file all the same.
      const std::string& path = sources[k].path;
      const std::string file = path.front() == '-' ? "./" + path : path;
      s.argv = {compiler, "-O0", "-w", "-Dmain=tris_learner_main", "-I", include};
      if (counting) s.argv.insert(s.argv.end(), {"-include", include + "/value.hpp"});
      s.argv.insert(s.argv.end(), {"-c", file, "-o", object});
    } else {
      s.argv = {compiler, "-std=c++17", "-O0", "-w", "-I", include};
      if (counting) s.argv.emplace_back("-DTRIS_INSTRUMENTED");
      s.argv.insert(s.argv.end(), {"-c", folder + "/harness.cpp", "-o", object});
    }
    objects.push_back(object);
    s.errorsToo = true;
    s.output = keptIn(outputs[i]);
    compiles.push_back(std::move(s));
  }
  const std::vector<Finished> compiled = runTogether(compiles);
  if (Interrupts::received() != 0) {
    stop = {kCannotRun, "", ""};
    return false;
  }
  for (std::size_t i = 0; i <= n; ++i) {
    if (succeeded(compiled[i])) continue;
    const std::string who = i < n ? sources[i].path : std::string("the checking main");
    if (compiled[i].end == Finished::End::NotStarted) {
      stop = {kCannotRun,
              "cannot run " + common::shown(compiler) + ": " + std::strerror(compiled[i].error),
              ""};
      return false;
    }
    stop = {kDoesNotBuild, fill(text.doesNotBuild, {common::shown(who)}),
            shortened(outputs[i], folder, text)};
    return false;
  }
  bool counting =
      std::all_of(compiled.begin() + static_cast<long>(n + 1), compiled.end(), succeeded);

  const std::string harness = folder + "/harness";
  const std::string countingHarness = folder + "/counting-harness";
  std::vector<Spawn> links(counting ? 2 : 1);
  std::vector<std::string> linkOutputs(links.size());
  for (std::size_t l = 0; l < links.size(); ++l) {
    Spawn& link = links[l];
    const auto set = objects.begin() + static_cast<long>(l * (n + 1));
    link.argv = {compiler, *(set + static_cast<long>(n))};
    link.argv.insert(link.argv.end(), set, set + static_cast<long>(n));
    link.argv.insert(link.argv.end(), {"-Wl,--wrap=malloc,--wrap=free,--wrap=calloc,--wrap=realloc",
                                       "-o", l == 0 ? harness : countingHarness});
    link.errorsToo = true;
    link.output = keptIn(linkOutputs[l]);
  }
  const std::vector<Finished> linked = runTogether(links);
  if (Interrupts::received() != 0) {
    stop = {kCannotRun, "", ""};
    return false;
  }
  if (!succeeded(linked[0])) {
    std::string why;
    for (const Function f : kFunctions) {
      const std::string mark = "undefined reference to `" + std::string(nameOf(f)) + "(";
      if (linkOutputs[0].find(mark) != std::string::npos && why.empty()) {
        why = "  " + fill(text.calledNotDefined, {nameOf(f), signatureOf(f)}) + "\n";
      }
    }
    stop = {kDoesNotBuild, fill(text.doesNotBuild, {""}),
            why + shortened(linkOutputs[0], folder, text)};
    return false;
  }
  counting = counting && succeeded(linked[1]);
  built.harness = harness;
  built.countingHarness = counting ? countingHarness : "";
  return true;
}

}  // namespace check
