#include "class.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "csv.hpp"
#include "process.hpp"
#include "quote.hpp"
#include "report.hpp"
#include "sources.hpp"

namespace check {
namespace {

struct Learner {
  std::string name;                // the folder's or the file's
  std::vector<std::string> files;  // its sources and headers, in order
};

// The names in folder, in order, but "." and "..", or nullopt with the
// reason in error.
std::optional<std::vector<std::string>> namesIn(const std::string& folder, std::string& error) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> closing(dir, closedir);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The sources and headers under folder, in the order of their paths: its
// own, then those of the folders in it, a few levels down (a submission
// unpacked into a folder of its own), names that start with '.' left out.
void sourcesUnder(const std::string& folder, int depth, std::vector<std::string>& files) {
  std::string why;
  std::vector<std::string> folders;
  for (const std::string& name : namesIn(folder, why).value_or(std::vector<std::string>{})) {
    if (name.front() == '.') continue;
    std::string inside = folder;
    inside.append("/").append(name);
    if (isFolder(inside)) {
      folders.push_back(std::move(inside));
    } else if (kindOf(name)) {
      files.push_back(std::move(inside));
    }
  }
  if (depth >= 3) return;
  for (const std::string& f : folders)
    sourcesUnder(f, depth + 1, files);
}

// The learners of folder: each folder in it, with the sources and headers
// under it, and each source file.
std::optional<std::vector<Learner>> learnersIn(const std::string& folder, std::string& error) {
  const auto names = namesIn(folder, error);
  if (!names) return std::nullopt;
  std::vector<Learner> learners;
  for (const std::string& name : *names) {
    if (name.front() == '.') continue;
    std::string path = folder;
    path.append("/").append(name);
    if (isFolder(path)) {
      Learner l{name, {}};
      sourcesUnder(path, 0, l.files);
      learners.push_back(std::move(l));
    } else if (kindOf(name) && kindOf(name) != Source::Kind::Header) {
      learners.push_back({name, {path}});
    }
  }
  return learners;
}

// The row of a learner's tris-check, without the byte order mark and the
// header that its CSV starts with; empty if it wrote none.
std::string rowOf(const std::string& csv) {
  const std::string start = std::string(common::kCsvByteOrderMark) + csvHeader();
  if (csv.rfind(start, 0) != 0) return "";
  return csv.substr(start.size());
}

}  // namespace

int checkClass(const std::string& folder, std::size_t jobs, const std::string& self,
               const Options& options, const Text& text) {
  const auto say = [](const std::string& line) {
    std::fprintf(stderr, "tris-check: %s\n", line.c_str());
  };
  std::string error;
  const auto learners = learnersIn(folder, error);
  if (!learners) {
    say(fill(text.classUnreadable, {common::quoted(folder), error}));
    return kBadUsage;
  }
  if (learners->empty()) {
    say(fill(text.classEmpty, {common::quoted(folder)}));
    return kBadUsage;
  }

  // Each learner checked by a tris-check of its own, which writes its row.
  std::vector<std::string> outputs(learners->size());
  std::vector<Spawn> spawns(learners->size());
  std::size_t checked = 0;
  for (std::size_t i = 0; i < learners->size(); ++i) {
    const Learner& l = (*learners)[i];
    Spawn& s = spawns[i];
    s.argv = {self,
              "--format",
              "csv",
              "--learner",
              l.name,
              "--points",
              std::to_string(static_cast<long>(options.points)),
              "--seconds",
              std::to_string(options.seconds),
              "--confine",
              options.requireConfinement ? "require" : "try",
              "--"};
    s.argv.insert(s.argv.end(), l.files.begin(), l.files.end());
    s.endsItself = true;
    s.output = [&outputs, &checked, i, &l, &text, &say,
                n = learners->size()](std::string_view chunk) {
      std::string& out = outputs[i];
      const bool before = !rowOf(out).empty();
      out.append(
          chunk.substr(0, (std::size_t{64} << 10) - std::min(out.size(), std::size_t{64} << 10)));
      if (!before && !rowOf(out).empty())
        say(fill(text.learnerChecked,
                 {std::to_string(++checked), std::to_string(n), common::shown(l.name)}));
    };
  }
  const std::vector<Finished> ends = runTogether(spawns, std::max<std::size_t>(jobs, 1));
  if (Interrupts::received() != 0) return kCannotRun;

  std::string csv = std::string(common::kCsvByteOrderMark) + csvHeader();
  for (std::size_t i = 0; i < learners->size(); ++i) {
    const std::string row = rowOf(outputs[i]);
    if (row.empty()) {
      const Finished& f = ends[i];
      const std::string how = f.end == Finished::End::NotStarted ? std::strerror(f.error)
                              : f.end == Finished::End::Exited
                                  ? fill(text.exitStatus, {std::to_string(f.code)})
                                  : std::string(text.endedBySignal);
      say(fill(text.noResult, {common::shown((*learners)[i].name), how}));
      return kCannotRun;
    }
    csv += row;
  }
  if (!writeWhole(csv)) {
    say(std::string(text.cannotWriteClass) + std::string(text.colon) + std::strerror(errno));
    return kCannotRun;
  }
  return kAllPass;
}

}  // namespace check
