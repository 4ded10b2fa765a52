#include "build.hpp"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "cases.hpp"
#include "check.hpp"
#include "embedded.hpp"
#include "process.hpp"
#include "quote.hpp"

namespace check {
namespace {

constexpr std::size_t kCompilerOutputLimit = 64 << 10;
constexpr std::size_t kShownCompilerLines = 8;

// Each compiler's and linker's limits (a learner's source with
// <bits/stdc++.h> takes 200 MB and a second), and how many run at once:
// the build's memory is at most kCompilersAtOnce times addressBytes.
constexpr Limits kCompilerLimits = {20, std::size_t{1} << 30, std::size_t{64} << 20,
                                    std::size_t{64} << 20, 60000};
constexpr std::size_t kCompilersAtOnce = 4;

std::string bytes(std::size_t n) {
  for (const auto& [shift, unit] : {std::pair{30, " GiB"}, {20, " MiB"}, {10, " KiB"}}) {
    if (n >= (std::size_t{1} << shift) && n % (std::size_t{1} << shift) == 0)
      return std::to_string(n >> shift) + unit;
  }
  return std::to_string(n) + " bytes";
}

// A limit of tris-check's own, lower than the compiler's, is the one that
// held (ulimit -f, ulimit -v).
std::size_t heldLimit(int resource, std::size_t ours) {
  rlimit r{};
  if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return ours;
  return std::min(ours, static_cast<std::size_t>(r.rlim_cur));
}

// The limit that stopped a compiler that did not end well, named ("the
// memory limit of 1 GiB"), or "" if none did: by how it ended and what it
// wrote.
std::string limitReached(const Finished& f, std::string_view output, const Text& text) {
  const Limits& l = kCompilerLimits;
  const auto says = [output](std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [output](std::string_view w) {
      return output.find(w) != std::string_view::npos;
    });
  };
  if (f.end == Finished::End::TimedOut)
    return fill(text.wallLimit, {std::to_string(l.wallMilliseconds / 1000) + " s"});
  if (f.end == Finished::End::Exited && f.code == 0) return "";
  const bool signalled = f.end == Finished::End::Signalled;
  if ((signalled && f.code == SIGXCPU) || says({"CPU time limit exceeded"}))
    return fill(text.cpuLimit, {std::to_string(l.cpuSeconds) + " s"});
  if ((signalled && f.code == SIGXFSZ) || says({"File size limit exceeded", "File too large"}))
    return fill(text.fileLimit, {bytes(heldLimit(RLIMIT_FSIZE, l.fileBytes))});
  if (says({"out of memory", "memory exhausted", "Cannot allocate memory", "bad_alloc"}))
    return fill(text.memoryLimit, {bytes(heldLimit(RLIMIT_AS, l.addressBytes))});
  return "";
}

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

// The folder of path, as a compiler's -iquote takes it.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameIn(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// A file as the compiler takes it: a name that starts with '-' is a file
// all the same.
std::string asFile(const std::string& path) {
  return path.front() == '-' ? "./" + path : path;
}

// The folders of the learner's files, each with its copy in the temporary
// folder, where the counting build takes them: learner/0, learner/1...
struct Folders {
  std::vector<std::string> given;
  std::size_t of(const std::string& path) { return index(folderOf(path)); }
  std::size_t index(const std::string& folder) {
    const auto at = std::find(given.begin(), given.end(), folder);
    if (at != given.end()) return static_cast<std::size_t>(at - given.begin());
    given.push_back(folder);
    return given.size() - 1;
  }
};

std::string copyFolder(const std::string& folder, std::size_t k) {
  return folder + "/learner/" + std::to_string(k);
}

// The first line of a compiler's output that says an error, if any.
std::string firstError(const std::string& output) {
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("error") != std::string::npos) return common::shown(line, 200);
  }
  return "";
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The names a linker's output says, in order, once each, after mark (as
// "undefined reference to `"): a C function's as it is, a C++ function's
// without its parameters.
std::vector<std::string> namesAfter(const std::string& output, std::string_view mark) {
  std::vector<std::string> names;
  for (std::size_t at = output.find(mark); at != std::string::npos;
       at = output.find(mark, at + 1)) {
    const std::size_t begin = at + mark.size();
    const std::size_t end = output.find_first_of("'(\n", begin);
    if (end == std::string::npos) break;
    std::string name = output.substr(begin, end - begin);
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  }
  return names;
}

// What a linker's output says of the learner's functions, a line each: a
// function called but defined nowhere, with the signature to write (in C
// when a C source calls it), and one defined in several sources, with
// each place.
std::string linkFaults(const std::string& output, const std::vector<Source>& sources,
                       const Text& text) {
  std::string why;
  for (const std::string& name : namesAfter(output, "undefined reference to `")) {
    const bool fromC = output.find("undefined reference to `" + name + "'") != std::string::npos;
    const Function* f = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                     [&name](Function g) { return nameOf(g) == name; });
    if (f == std::end(kFunctions)) {
      why += "  " + fill(text.calledNowhere, {common::shown(name, 80)}) + "\n";
      continue;
    }
    std::string signature(signatureOf(*f));
    if (fromC) replaceAll(signature, "std::size_t", "size_t");
    why += "  " + fill(text.calledNotDefined, {name, signature}) + "\n";
  }
  for (const std::string& name : namesAfter(output, "multiple definition of `")) {
    const std::vector<std::string> where = definitionsOf(sources, name);
    if (where.size() < 2) continue;
    std::string places = where[0];
    for (std::size_t k = 1; k < where.size(); ++k)
      places += std::string(k + 1 == where.size() ? text.andLast : ", ") + where[k];
    why += "  " + fill(text.definedTwice, {common::shown(name, 80), places}) + "\n";
  }
  return why;
}

}  // namespace

bool writeFiles(const std::string& folder, const std::vector<Source>& sources, std::string& error) {
  const bool withNoexcept = saysNoexcept(sources);
  const std::string include = folder + "/include";
  const std::string trisApi(kApiHeader);
  const std::string trisHeader = headerFor(kTrisHeader, withNoexcept);
  const std::string utilsHeader = headerFor(kUtilsHeader, withNoexcept);
  bool made = mkdir(include.c_str(), 0700) == 0 && mkdir((include + "/tris").c_str(), 0700) == 0 &&
              mkdir((folder + "/learner").c_str(), 0700) == 0;
  if (!made) error = include + ": " + std::strerror(errno);
  for (const std::string& at : {include, include + "/tris"}) {
    made = made && writeFile(at + "/api.hpp", trisApi, error) &&
           writeFile(at + "/tris.hpp", trisHeader, error) &&
           writeFile(at + "/utils.hpp", utilsHeader, error) &&
           writeFile(at + "/observer.hpp", kObserverHeader, error);
  }
  // The C sources' functions, with C linkage: the type of their indexes,
  // which their symbols do not tell, as their definitions say it.
  std::string learner = "// The functions of the learner's C sources.\n";
  for (const Function f : {Function::CopySousTable, Function::Fusion, Function::SousTriFusion,
                           Function::TriFusion, Function::TriInsertion, Function::Affichertab}) {
    const std::optional<std::string> type = cIndexType(sources, nameOf(f));
    if (!type) continue;
    learner += "#define TRIS_C_" + std::string(nameOf(f)) + " " +
               (*type == "long" ? "TRIS_C_LONG" : *type) + "\n";
  }
  made = made && writeFile(folder + "/harness.cpp", kHarness, error) &&
         writeFile(include + "/learner.hpp", learner, error) &&
         writeFile(include + "/value.hpp", standardIncludes(sources) + std::string(kValueHeader),
                   error);

  // Each source and the headers beside it, as the counting build takes
  // them: long written plainly, a C source wrapped for C linkage, and
  // named by #line as the learner's, so that an error names their line.
  Folders folders;
  std::vector<std::string> copied;
  const auto copy = [&](const std::string& path, const std::string& text, bool c) {
    const std::string to = copyFolder(folder, folders.of(path));
    if (std::find(copied.begin(), copied.end(), to + "/" + nameIn(path)) != copied.end())
      return true;
    copied.push_back(to + "/" + nameIn(path));
    std::string body = "#line 1 \"" + path + "\"\n" + withPlainLong(text);
    if (c) body = "extern \"C\" {\n" + body + "\n}\n";
    if (mkdir(to.c_str(), 0700) != 0 && errno != EEXIST) {
      error = to + ": " + std::strerror(errno);
      return false;
    }
    return writeFile(copied.back(), body, error);
  };
  for (std::size_t i = 0; made && i < sources.size(); ++i) {
    const Source& s = sources[i];
    made = copy(s.path, s.text, s.kind == Source::Kind::C);
    // The headers it includes from its own folder, and those they include.
    std::vector<std::pair<std::string, std::string>> pending = {{s.path, s.text}};
    for (std::size_t depth = 0; made && !pending.empty() && depth < 8; ++depth) {
      std::vector<std::pair<std::string, std::string>> next;
      for (const auto& [path, text] : pending) {
        for (const std::string& name : quotedIncludes(text)) {
          const std::string header = folderOf(path) + "/" + name;
          std::string ignored;
          const auto read = readFile(header, std::size_t{4} << 20, ignored);
          if (!read) continue;
          made = made && copy(header, *read, false);
          next.emplace_back(header, *read);
        }
      }
      pending = std::move(next);
    }
  }
  return made;
}

bool build(const Compilers& compilers, const std::string& folder,
           const std::vector<Source>& sources, const Text& text, Build& built, Stop& stop) {
  const std::string include = folder + "/include";
  // The sources to compile: the headers among them are only included.
  std::vector<const Source*> units;
  std::vector<std::string> quoteFolders;
  for (const Source& s : sources) {
    if (s.kind != Source::Kind::Header) units.push_back(&s);
    if (std::find(quoteFolders.begin(), quoteFolders.end(), folderOf(s.path)) == quoteFolders.end())
      quoteFolders.push_back(folderOf(s.path));
  }
  Folders folders;
  for (const Source& s : sources)
    folders.of(s.path);
  // The folders of the headers given, and their copies, where the sources
  // find them as beside them.
  std::vector<std::string> quoting, countingQuoting;
  for (const std::string& q : quoteFolders) {
    quoting.insert(quoting.end(), {"-iquote", asFile(q)});
    countingQuoting.insert(countingQuoting.end(),
                           {"-iquote", copyFolder(folder, folders.index(q))});
  }
  for (const std::string& q : quoteFolders)
    countingQuoting.insert(countingQuoting.end(), {"-iquote", asFile(q)});

  // Each source and the checking main compiled at once, twice: as they are,
  // and with long standing for the type that tells equal values apart
  // (value.hpp, included ahead of each source's copy). Then each set is
  // linked.
  const std::size_t n = units.size();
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
      const Source& source = *units[k];
      const bool c = source.kind == Source::Kind::C;
      if (!counting) {
        s.argv = {c ? compilers.c : compilers.cxx};
        if (c) s.argv.emplace_back("-std=gnu11");
        s.argv.insert(s.argv.end(), {"-O0", "-w", "-Dmain=tris_learner_main", "-I", include});
        s.argv.insert(s.argv.end(), quoting.begin(), quoting.end());
        s.argv.insert(s.argv.end(), {"-c", asFile(source.path), "-o", object});
      } else {
        // C as C++, for this build alone: permissive, as C is about what
        // C++ refuses, malloc's table taken without a cast (value.hpp),
        // restrict as C++ spells it.
        s.argv = {compilers.cxx, "-O0", "-w", "-Dmain=tris_learner_main", "-I", include};
        if (c)
          s.argv.insert(s.argv.end(),
                        {"-fpermissive", "-DTRIS_FROM_C", "-Drestrict=__restrict", "-x", "c++"});
        s.argv.insert(s.argv.end(), {"-include", include + "/value.hpp"});
        s.argv.insert(s.argv.end(), countingQuoting.begin(), countingQuoting.end());
        s.argv.insert(
            s.argv.end(),
            {"-c", copyFolder(folder, folders.of(source.path)) + "/" + nameIn(source.path), "-o",
             object});
      }
    } else {
      s.argv = {compilers.cxx, "-std=c++17", "-O0", "-w", "-I", include};
      if (counting) s.argv.emplace_back("-DTRIS_INSTRUMENTED");
      s.argv.insert(s.argv.end(), {"-c", folder + "/harness.cpp", "-o", object});
    }
    objects.push_back(object);
    s.errorsToo = true;
    s.limits = kCompilerLimits;
    s.temporary = folder;
    s.output = keptIn(outputs[i]);
    compiles.push_back(std::move(s));
  }
  const std::vector<Finished> compiled = runTogether(compiles, kCompilersAtOnce);
  if (Interrupts::received() != 0) {
    stop = {kCannotRun, "", ""};
    return false;
  }
  // A compiler stopped by a limit, whatever it was compiling, is said so.
  for (std::size_t i = 0; i < compiled.size(); ++i) {
    const std::string limit = limitReached(compiled[i], outputs[i], text);
    if (limit.empty()) continue;
    const std::size_t k = i > n ? i - n - 1 : i;
    const std::string who = k < n ? common::shown(units[k]->path) : std::string(text.checkingMain);
    stop = {kCannotRun, fill(text.compilerStopped, {who, limit}), ""};
    return false;
  }
  // The compiler's faults first, whatever the sources: one that does not
  // run, compile the checking main, end, or make the object it is asked for.
  for (std::size_t i = n + 1; i-- > 0;) {
    const std::string& compiler = compiles[i].argv.front();
    const Finished& f = compiled[i];
    const std::string who = i < n ? common::shown(units[i]->path) : std::string(text.checkingMain);
    if (f.end == Finished::End::NotStarted) {
      stop = {kCannotRun, fill(text.cannotRun, {common::shown(compiler), std::strerror(f.error)}),
              ""};
      return false;
    }
    if (f.end != Finished::End::Exited || (i == n && f.code != 0)) {
      stop = {kCannotRun,
              fill(f.end == Finished::End::Exited ? text.compilerFailed : text.compilerSignalled,
                   {common::shown(compiler), who}),
              shortened(outputs[i], folder, text)};
      return false;
    }
    if (f.code == 0 && !exists(objects[i])) {
      stop = {kCannotRun, fill(text.noObject, {common::shown(compiler), who}), ""};
      return false;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (succeeded(compiled[i])) continue;
    if (outputs[i].find_first_not_of(" \t\n") == std::string::npos) {
      // A compiler that refuses a source says why.
      stop = {kCannotRun,
              fill(text.compilerSilent,
                   {common::shown(compiles[i].argv.front()), common::shown(units[i]->path),
                    std::to_string(compiled[i].code)}),
              ""};
      return false;
    }
    stop = {kDoesNotBuild, fill(text.doesNotBuild, {common::shown(units[i]->path)}),
            shortened(outputs[i], folder, text)};
    return false;
  }
  for (std::size_t i = n + 1; i < compiled.size() && built.countingError.empty(); ++i) {
    if (!succeeded(compiled[i])) built.countingError = firstError(outputs[i]);
  }
  bool counting =
      std::all_of(compiled.begin() + static_cast<long>(n + 1), compiled.end(), succeeded);

  const std::string& cxx = compilers.cxx;
  const std::string harness = folder + "/harness";
  const std::string countingHarness = folder + "/counting-harness";
  std::vector<Spawn> links(counting ? 2 : 1);
  std::vector<std::string> linkOutputs(links.size());
  for (std::size_t l = 0; l < links.size(); ++l) {
    Spawn& link = links[l];
    const auto set = objects.begin() + static_cast<long>(l * (n + 1));
    link.argv = {cxx, *(set + static_cast<long>(n))};
    link.argv.insert(link.argv.end(), set, set + static_cast<long>(n));
    link.argv.insert(link.argv.end(), {"-Wl,--wrap=malloc,--wrap=free,--wrap=calloc,--wrap=realloc",
                                       "-o", l == 0 ? harness : countingHarness});
    link.errorsToo = true;
    link.limits = kCompilerLimits;
    link.temporary = folder;
    link.output = keptIn(linkOutputs[l]);
  }
  const std::vector<Finished> linked = runTogether(links);
  if (Interrupts::received() != 0) {
    stop = {kCannotRun, "", ""};
    return false;
  }
  for (std::size_t l = 0; l < linked.size(); ++l) {
    const std::string limit = limitReached(linked[l], linkOutputs[l], text);
    if (limit.empty()) continue;
    stop = {kCannotRun, fill(text.compilerStopped, {text.theLink, limit}), ""};
    return false;
  }
  if (linked[0].end == Finished::End::NotStarted || linked[0].end != Finished::End::Exited) {
    stop = {kCannotRun,
            fill(text.cannotLink,
                 {common::shown(cxx), linked[0].end == Finished::End::NotStarted
                                          ? std::string_view(std::strerror(linked[0].error))
                                          : text.signalOrTimeOut}),
            ""};
    return false;
  }
  if (!succeeded(linked[0])) {
    // The objects named by the sources they are built from.
    std::string output = linkOutputs[0];
    for (std::size_t k = 0; k < n; ++k)
      replaceAll(output, objects[k], units[k]->path);
    stop = {kDoesNotBuild, std::string(text.doesNotLink),
            linkFaults(output, sources, text) + shortened(output, folder, text)};
    return false;
  }
  if (!exists(harness)) {
    stop = {kCannotRun, fill(text.noProgram, {common::shown(cxx), text.checkingMain}), ""};
    return false;
  }
  counting = counting && succeeded(linked[1]);
  built.harness = harness;
  built.countingHarness = counting ? countingHarness : "";
  return true;
}

}  // namespace check
