// The learner's run of a case against the library's answer: one verdict,
// the first thing that went wrong, with the hint a teacher would give.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "process.hpp"
#include "quote.hpp"
#include "text.hpp"

namespace check {

// Compares what the learner's code writes to stdout with the library's
// trace, line by line as it comes, keeping no more than one line of it and
// the first line that differs; past limit bytes the rest is dropped.
class TraceCheck {
 public:
  TraceCheck(const std::vector<ExpectedLine>& expected, std::size_t limit)
      : expected_(&expected), limit_(limit) {}
  void take(std::string_view chunk);
  // The output's end: a last line without its line feed is a line too.
  void finish();

  bool differs() const noexcept { return differs_; }
  std::size_t line() const noexcept { return line_; }  // the first that differs, from 1
  const std::string& got() const noexcept { return got_; }
  bool ended() const noexcept { return ended_; }    // the learner's trace ended there
  bool longer() const noexcept { return longer_; }  // the library's ended there
  std::size_t dropped() const noexcept { return dropped_; }
  std::size_t limit() const noexcept { return limit_; }

 private:
  void endLine();

  const std::vector<ExpectedLine>* expected_;
  std::size_t limit_;
  std::size_t taken_ = 0;
  std::size_t dropped_ = 0;
  std::size_t lines_ = 0;
  std::string current_;
  bool differs_ = false;
  std::size_t line_ = 0;
  std::string got_;
  bool ended_ = false;
  bool longer_ = false;
};

struct Run {
  Finished finished;
  std::string report;
  bool before = false;  // the layout: the table against a guard page before it
};

struct Verdict {
  bool pass = true;
  std::string message;
};

// failed: the functions that failed a case of their own already, so that a
// caller's failure can point at them.
// otherSplit, if not null, checked the same output against the answer's
// otherSplitTrace.
Verdict judge(const Case& c, const Answer& answer, const Run& run, const TraceCheck& trace,
              const TraceCheck* otherSplit, const Limits& limits, const std::set<Function>& failed,
              const Text& text);

using common::shown;

}  // namespace check
