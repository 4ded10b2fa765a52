#include "json.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "text.hpp"

namespace explain {

namespace {

// Gathers one line at a time and hands it to out; a long line, the whole
// table, goes out in pieces.
class JsonLines final : public Observer {
 public:
  // With steps false, only the steps' counts are kept, for totals().
  // A mistake's run names it on every line, and gives the table after each
  // step, since its steps cannot be replayed by the library's rules.
  JsonLines(std::FILE* out, bool steps, const char* mistake)
      : out_(out), steps_(steps), mistake_(mistake) {}

  void table(const char* event, const char* sort, const long T[], std::size_t n) {
    begin(event);
    if (sort != nullptr) string("sort", sort);
    values(T, n);
    end();
  }

  // The last line: the sorted table and the work counted over the steps.
  void totals(const long T[], std::size_t n) {
    begin("end");
    values(T, n);
    line_ += ",\"counts\":{";
    const std::pair<const char*, std::size_t> counts[] = {{"comparisons", counts_.comparisons},
                                                          {"writes", counts_.writes},
                                                          {"copies", counts_.copies},
                                                          {"allocations", counts_.allocations},
                                                          {"moves", counts_.moves},
                                                          {"traceLines", counts_.traceLines}};
    for (const auto& [name, count] : counts) {
      // The first count follows the '{' appended above and takes no comma; the others do.
      if (line_.back() != '{') line_ += ',';
      line_ += '"';
      line_ += name;
      line_ += "\":";
      appendDecimal(line_, count);
    }
    line_ += '}';
    end();
  }

  // A mistake's comparisons and writes as its code made them.
  void worked(const mistakes::Work& work) override {
    counts_.comparisons = work.comparisons;
    counts_.writes = work.writes;
  }

  void take(const TrisStep& s) override {
    // Counted before the early return, so that totals() is right even when no step is written.
    count(s);
    if (!steps_) return;
    // Lets end() reach the table as it stands at this step.
    step_ = &s;
    switch (s.kind) {
      case TrisStepKind::RangeStarted:
        range("rangeStarted", s.first, s.size);
        break;
      case TrisStepKind::RangeSorted:
        range("rangeSorted", s.first, s.size);
        break;
      case TrisStepKind::MergeStarted:
        merge("mergeStarted", s.first, s.middle, s.size);
        break;
      case TrisStepKind::ElementMerged:
        begin("elementMerged");
        number("i", s.i);
        string("run", s.run == TrisRun::Left ? "left" : "right");
        number("from", s.from);
        end();
        break;
      case TrisStepKind::MergeDone:
        merge("mergeDone", s.first, s.middle, s.size);
        break;
      case TrisStepKind::TraceLine:
        begin("traceLine");
        string("line", s.line);
        end();
        break;
      case TrisStepKind::MergedInPlace:
        begin("mergedInPlace");
        number("first", s.first);
        number("middle", s.middle);
        number("size", s.size);
        // size is the index past the merge's last element, not a length: first 2 and size 5 give
        // A[2], A[3] and A[4].
        values(s.A + s.first, s.size - s.first);
        end();
        break;
      case TrisStepKind::KeyTaken:
        begin("keyTaken");
        number("i", s.i);
        number("cle", s.cle);
        end();
        break;
      case TrisStepKind::KeyCompared:
        begin("keyCompared");
        number("i", s.i);
        number("j", s.j);
        number("cle", s.cle);
        end();
        break;
      case TrisStepKind::KeyMoved:
        begin("keyMoved");
        number("i", s.i);
        number("j", s.j);
        end();
        break;
      case TrisStepKind::KeyStored:
        begin("keyStored");
        number("i", s.i);
        number("to", s.to);
        number("cle", s.cle);
        end();
        break;
      case TrisStepKind::KeyInserted:
        begin("keyInserted");
        number("n", s.n);
        number("i", s.i);
        number("cle", s.cle);
        number("to", s.to);
        end();
        break;
    }
    // The line totals() writes must not get a step's table added, and s is only borrowed for this
    // call.
    step_ = nullptr;
  }

 private:
  static constexpr std::size_t kPiece = 65536;

  // The work the sort has done so far, from its steps: two values compared,
  // an element stored into A, an element copied to a scratch table, a
  // scratch table had from malloc, an element moved up by the insertion
  // sort, a trace line. A merge done in place is not counted but for its
  // trace lines: its work is not reported.
  struct Counts {
    std::size_t comparisons = 0;
    std::size_t writes = 0;
    std::size_t copies = 0;
    std::size_t allocations = 0;
    std::size_t moves = 0;
    std::size_t traceLines = 0;
  };

  void count(const TrisStep& s) {
    switch (s.kind) {
      case TrisStepKind::MergeStarted:
        // Starts the new merge with nothing taken and inPlace cleared. With first 2, middle 4 and
        // size 7, the runs hold 2 and 3 elements.
        merge_ = {s.middle - s.first, s.size - s.middle, 0, 0, false};
        break;
      case TrisStepKind::MergedInPlace:
        merge_.inPlace = true;
        break;
      case TrisStepKind::TraceLine:
        ++counts_.traceLines;
        // One "Malloc" line stands for two scratch tables, and one "CopySousTable" line for the
        // copying of both runs.
        if (s.line == "Malloc" && !merge_.inPlace) counts_.allocations += 2;
        if (s.line == "CopySousTable" && !merge_.inPlace) counts_.copies += merge_.n1 + merge_.n2;
        break;
      // The test must see the elements taken before this one, so the increment comes after it.
      // With runs of 2 and 1 taken left, right, left, it adds 1, 1 and 0: two comparisons for
      // three writes.
      case TrisStepKind::ElementMerged:
        // The heads are compared while both runs have an element.
        counts_.comparisons += merge_.takenLeft < merge_.n1 && merge_.takenRight < merge_.n2;
        ++(s.run == TrisRun::Left ? merge_.takenLeft : merge_.takenRight);
        ++counts_.writes;
        break;
      case TrisStepKind::KeyCompared:
        ++counts_.comparisons;
        break;
      case TrisStepKind::KeyMoved:
        ++counts_.moves;
        ++counts_.writes;
        break;
      case TrisStepKind::KeyStored:
        ++counts_.writes;
        break;
      default:
        break;
    }
  }

  // The lengths of the current merge's two runs and how many elements each has given, from which
  // comparisons and copies are worked out, as no step reports them directly.
  struct Merge {
    std::size_t n1 = 0;
    std::size_t n2 = 0;
    std::size_t takenLeft = 0;
    std::size_t takenRight = 0;
    bool inPlace = false;
  };
  Merge merge_;
  Counts counts_;

  void range(const char* event, std::size_t first, std::size_t size) {
    begin(event);
    number("first", first);
    number("size", size);
    end();
  }

  void merge(const char* event, std::size_t first, std::size_t middle, std::size_t size) {
    begin(event);
    number("first", first);
    number("middle", middle);
    number("size", size);
    end();
  }

  void values(const long T[], std::size_t n) {
    line_ += ",\"values\":[";
    for (std::size_t k = 0; k < n; ++k) {
      if (k != 0) line_ += ',';
      appendDecimal(line_, T[k]);
      // Empties the buffer in the middle of the array once it reaches kPiece bytes; the next value
      // goes on from there, so the pieces join into one line.
      if (line_.size() >= kPiece) write();
    }
    line_ += ']';
  }

  void begin(const char* event) {
    if (!held_.empty()) {
      // The comparison its line makes has been made by now.
      line_.swap(held_);
      work(mistakes::Work{mistakes::workSoFar().comparisons, heldWrites_});
      line_ += "}\n";
      write();
    }
    line_ = "{\"event\":\"";
    line_ += event;
    line_ += '"';
    if (mistake_ != nullptr) string("mistake", mistake_);
  }

  // The leading comma is right because begin() has already put "event" first.
  void name(const char* member) {
    line_ += ",\"";
    line_ += member;
    line_ += "\":";
  }

  template <class Integer>
  void number(const char* member, Integer v) {
    name(member);
    appendDecimal(line_, v);
  }

  void string(const char* member, std::string_view text) {
    name(member);
    appendJsonString(line_, text);
  }

  // A mistake's step ends on the table after it and the work its code has
  // done by then, "work":{"comparisons":c,"writes":w}. A keyCompared step is
  // reported before its line compares, so its line is held until the next
  // step, when its comparison has been counted.
  void end() {
    if (mistake_ != nullptr && step_ != nullptr) {
      if (step_->kind != TrisStepKind::MergedInPlace) values(step_->A, step_->n);
      if (step_->kind == TrisStepKind::KeyCompared) {
        held_.swap(line_);
        heldWrites_ = mistakes::workSoFar().writes;
        return;
      }
      work(mistakes::workSoFar());
    }
    line_ += "}\n";
    write();
  }

  void work(const mistakes::Work& done) {
    line_ += R"(,"work":{"comparisons":)";
    appendDecimal(line_, done.comparisons);
    line_ += R"(,"writes":)";
    appendDecimal(line_, done.writes);
    line_ += '}';
  }

  // A short write is not noticed here; it shows in the stream's error flag, which the caller
  // checks.
  void write() {
    std::fwrite(line_.data(), 1, line_.size(), out_);
    line_.clear();
  }

  std::FILE* out_;
  bool steps_;
  const char* mistake_;
  const TrisStep* step_ = nullptr;
  std::string line_;
  std::string held_;
  std::size_t heldWrites_ = 0;
};

}  // namespace

void writeSteps(long T[], std::size_t n, const Run& run, std::FILE* out) {
  JsonLines lines(out, true, run.mistake != nullptr ? run.mistake->name : nullptr);
  // Has to come before observe(), which changes T: this line is the only one that gives the table
  // as it was.
  lines.table("start", run.sort == Sort::Merge ? "merge" : "insertion", T, n);
  observe(T, n, run, lines);
  lines.totals(T, n);
}

void writeCounts(long T[], std::size_t n, const Run& run, std::FILE* out) {
  JsonLines lines(out, false, run.mistake != nullptr ? run.mistake->name : nullptr);
  observe(T, n, run, lines);
  lines.totals(T, n);
}

}  // namespace explain
