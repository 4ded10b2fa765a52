#include "runs.hpp"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "check.hpp"
#include "judge.hpp"

namespace check {
namespace {

// The largest table run in both layouts; larger ones run against a guard
// page after them only.
constexpr std::size_t kLargestBothWays = 1002;

std::string caseInput(const Case& c) {
  std::string in = std::to_string(c.table.size()) + " " + std::to_string(c.first) + " " +
                   std::to_string(c.middle) + " " + std::to_string(c.size) + "\n";
  for (const long v : c.table) {
    in += std::to_string(v);
    in += ' ';
  }
  in += '\n';
  return in;
}

}  // namespace

bool probe(const Build& built, const std::string& folder, const Limits& limits,
           const Confinement& confined, Found& found) {
  const bool counting = !built.countingHarness.empty();
  std::vector<Spawn> probes(counting ? 2 : 1);
  for (std::size_t p = 0; p < probes.size(); ++p) {
    probes[p].argv = {p == 0 ? built.harness : built.countingHarness, "probe"};
    probes[p].report = folder + "/report-probe-" + std::to_string(p);
    probes[p].limits = limits;
    probes[p].confinement = &confined;
  }
  runTogether(probes);
  if (Interrupts::received() != 0) return false;
  for (std::size_t p = 0; p < probes.size(); ++p) {
    std::string error;
    const auto said = readFile(probes[p].report, 4096, error).value_or("");
    std::istringstream lines(said);
    std::string tag, name, type;
    while (lines >> tag) {
      if (tag != "P" || !(lines >> name >> type)) continue;
      for (const Function f : kFunctions) {
        if (nameOf(f) == name && type != "-") (p == 0 ? found.plain : found.counting)[f] = type;
      }
      // The display, when it is the learner's own.
      if (p == 0 && name == nameOf(Function::Affichertab) && type != "-")
        found.plain[Function::Affichertab] = type;
    }
  }
  return true;
}

bool runCases(const std::vector<Case>& cases, const Build& built, const Found& found,
              const std::vector<Source>& sources, const std::string& folder, const Limits& limits,
              const Confinement& confined, const Text& text, Results& results, Stop& stop) {
  const std::string reportFile = folder + "/report";
  std::set<Function> failed;
  const std::size_t together = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);

  // The display last, and only when the learner wrote one.
  std::vector<Function> functions(std::begin(kFunctions), std::end(kFunctions));
  if (found.plain.count(Function::Affichertab) != 0) functions.push_back(Function::Affichertab);
  for (const Function f : functions) {
    std::vector<const Case*> mine;
    for (const Case& c : cases) {
      if (c.function == f) mine.push_back(&c);
    }
    if (found.plain.count(f) == 0) {
      const auto definition = definitionOf(sources, nameOf(f));
      const std::string why =
          definition ? fill(text.badSignature,
                            {nameOf(f), definition->first, definition->second, signatureOf(f)})
                     : fill(text.notFound, {nameOf(f)});
      results.skipped[f] = why;
      for (const Case* c : mine)
        results.cases.push_back({c, Result::Kind::Skip, why});
      continue;
    }
    const bool ordered = found.counting.count(f) != 0;
    bool timedOut = false;
    // Each case of plain values in both layouts, the table against a guard
    // page after it and before it (but for the largest tables); a case of
    // order once, built with the counting type; a few processes at once.
    for (std::size_t next = 0; next < mine.size();) {
      if (timedOut) {
        results.cases.push_back(
            {mine[next++], Result::Kind::Skip, fill(text.notRunAfterTimeOut, {nameOf(f)})});
        continue;
      }
      if (mine[next]->order && !ordered) {
        results.cases.push_back(
            {mine[next++], Result::Kind::Skip,
             std::string(text.orderSkipped) +
                 (built.countingError.empty() ? "" : fill(text.stoppedBy, {built.countingError}))});
        continue;
      }
      // The first case alone: a function that never ends is seen on it
      // at the cost of one case.
      std::size_t count = 0;
      const std::size_t most = next == 0 ? 1 : together;
      while (count < most && next + count < mine.size() && (!mine[next + count]->order || ordered))
        ++count;
      std::vector<Answer> answers;
      answers.reserve(count);  // the trace checks hold their traces
      std::vector<std::unique_ptr<TraceCheck>> traces;
      // Beside each, when the answer has one, the trace of another split.
      std::vector<std::unique_ptr<TraceCheck>> otherSplits;
      std::vector<Spawn> spawns;
      std::vector<std::size_t> firstRun;
      for (std::size_t k = 0; k < count; ++k) {
        const Case& c = *mine[next + k];
        answers.push_back(libraryAnswer(c));
        const std::string input = folder + "/case-" + std::to_string(k);
        std::string error;
        if (!writeFile(input, caseInput(c), error)) {
          stop = {kCannotRun,
                  std::string(text.cannotWriteTemporary) + std::string(text.colon) + error, ""};
          return false;
        }
        firstRun.push_back(spawns.size());
        for (const char* layout : {"after", "before"}) {
          // A large table adds nothing at its start that a small one does not.
          const bool once = c.order || c.table.size() > kLargestBothWays;
          if (once && std::strcmp(layout, "before") == 0) break;
          Spawn s;
          s.argv = {c.order ? built.countingHarness : built.harness, std::string(nameOf(f)),
                    layout};
          s.input = input;
          s.report = reportFile + "-" + std::to_string(spawns.size());
          s.limits = limits;
          s.confinement = &confined;
          traces.push_back(std::make_unique<TraceCheck>(answers.back().trace,
                                                        answers.back().traceBytes + (64 << 10)));
          TraceCheck* trace = traces.back().get();
          const Answer& answer = answers.back();
          otherSplits.push_back(answer.otherSplitTrace.empty()
                                    ? nullptr
                                    : std::make_unique<TraceCheck>(answer.otherSplitTrace,
                                                                   answer.traceBytes + (64 << 10)));
          TraceCheck* other = otherSplits.back().get();
          s.output = [trace, other](std::string_view chunk) {
            trace->take(chunk);
            if (other != nullptr) other->take(chunk);
          };
          spawns.push_back(std::move(s));
        }
      }
      firstRun.push_back(spawns.size());
      const std::vector<Finished> ends = runTogether(spawns, kRunsAtOnce);
      if (Interrupts::received() != 0) {
        stop = {kCannotRun, "", ""};
        return false;
      }
      for (std::size_t k = 0; k < count; ++k) {
        const Case& c = *mine[next + k];
        Verdict verdict;
        for (std::size_t r = firstRun[k]; r < firstRun[k + 1] && verdict.pass; ++r) {
          traces[r]->finish();
          if (otherSplits[r]) otherSplits[r]->finish();
          Run run;
          run.finished = ends[r];
          run.before = r > firstRun[k];
          // The report holds the table, its tokens and a copy: a few dozen
          // bytes a value.
          const std::size_t bound = 64 * (c.table.size() + c.size) + 4096;
          std::string error;
          run.report = readFile(spawns[r].report, bound, error).value_or("");
          verdict =
              judge(c, answers[k], run, *traces[r], otherSplits[r].get(), limits, failed, text);
          if (ends[r].end == Finished::End::TimedOut ||
              (ends[r].end == Finished::End::Signalled && ends[r].code == SIGXCPU))
            timedOut = true;
        }
        if (!verdict.pass) failed.insert(f);
        results.cases.push_back({&c, verdict.pass ? Result::Kind::Pass : Result::Kind::Fail,
                                 std::move(verdict.message)});
      }
      next += count;
    }
  }
  return true;
}

}  // namespace check
