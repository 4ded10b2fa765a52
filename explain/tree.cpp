#include "tree.hpp"

#include <algorithm>
#include <cstdio>

#include "formats.hpp"
#include "text.hpp"

namespace explain {

namespace {

void appendRange(std::string& text, std::size_t first, std::size_t size) {
  text += '[';
  appendDecimal(text, first);
  text += ',';
  appendDecimal(text, size);
  text += ')';
}

std::size_t digitCount(std::size_t v) {
  std::size_t count = 1;
  while (v >= 10) {
    v /= 10;
    ++count;
  }
  return count;
}

void writeRow(const std::string& row, std::FILE* out) {
  std::fwrite(row.data(), 1, row.size(), out);
}

// Lines of the trace that sousTriFusion writes for a range of m elements:
// 2m - 1 calls and m - 1 merges of two lines, or one line for no element.
std::size_t rangeLines(std::size_t m) {
  return m == 0 ? 1 : 4 * m - 3;
}

// Follows triFusion's steps. The gutter of each row holds line numbers of
// the trace format, which writes the n value lines, one empty line, then the
// trace. The children of a call are its two halves, then its merge: only a
// merge is a last child, and the top call, triFusion's only one, so the
// guides of a row depend on its depth alone.
class MergeTree final : public Observer {
 public:
  MergeTree(std::size_t n, std::FILE* out) : out_(out), next_(n + 2), last_(n + 2 + rangeLines(n)) {
    width_ = std::max<std::size_t>(5, 2 * digitCount(last_) + 1);
  }

  void writeTop(const long A[], std::size_t n) {
    row_.assign(width_ - 5, ' ');
    row_ += "trace  step\n";
    writeRow(row_, out_);
    startRow(last_, last_);
    row_ += "triFusion ";
    appendRange(row_, 0, n);
    appendRunValues(A, n);
    endRow();
  }

  void take(const TrisStep& s) override {
    switch (s.kind) {
      case TrisStepKind::RangeStarted:
        rangeStarted(s.A, s.first, s.size);
        break;
      case TrisStepKind::RangeSorted:
        --depth_;
        break;
      case TrisStepKind::MergeStarted:
        mergeStarted(s.A, s.first, s.middle, s.size);
        break;
      case TrisStepKind::MergeDone:
        mergeDone(s.A, s.first, s.size);
        break;
      case TrisStepKind::TraceLine:
        ++next_;
        break;
      default:
        break;
    }
  }

 private:
  void rangeStarted(const long A[], std::size_t first, std::size_t size) {
    const std::size_t closing = next_ + rangeLines(size - first) - 1;
    startRow(closing, closing);
    appendGuide(false);
    row_ += "sousTriFusion ";
    appendRange(row_, first, size);
    appendRunValues(A + first, size - first);
    endRow();
    ++depth_;
  }

  void mergeStarted(const long A[], std::size_t first, std::size_t middle, std::size_t size) {
    runs_ = "fusion ";
    appendDecimal(runs_, first);
    runs_ += ',';
    appendDecimal(runs_, middle);
    runs_ += ',';
    appendDecimal(runs_, size);
    runs_ += "  ";
    appendValues(runs_, A + first, middle - first);
    runs_ += " | ";
    appendValues(runs_, A + middle, size - middle);
    mergeLine_ = next_;
  }

  void mergeDone(const long A[], std::size_t first, std::size_t size) {
    startRow(mergeLine_, mergeLine_ + 1);
    appendGuide(true);
    row_ += runs_;
    row_ += " -> ";
    appendValues(row_, A + first, size - first);
    endRow();
  }

  // The gutter: one trace line, or the first and last of a pair.
  void startRow(std::size_t from, std::size_t to) {
    label_.clear();
    appendDecimal(label_, from);
    if (to != from) {
      label_ += '-';
      appendDecimal(label_, to);
    }
    row_.assign(width_ - label_.size(), ' ');
    row_ += label_;
    row_ += "  ";
  }

  // The guides of a row at the current depth: the top call alone is the only
  // child of triFusion, and of the children of a call the merge comes last.
  void appendGuide(bool lastChild) {
    if (depth_ == 1) {
      row_ += "└─ ";
      return;
    }
    row_ += "   ";
    for (std::size_t d = 2; d < depth_; ++d)
      row_ += "│  ";
    row_ += lastChild ? "└─ " : "├─ ";
  }

  void appendRunValues(const long T[], std::size_t n) {
    if (n == 0) return;
    row_ += "  ";
    appendValues(row_, T, n);
  }

  void endRow() {
    row_ += '\n';
    writeRow(row_, out_);
  }

  std::FILE* out_;
  std::size_t next_;  // line of the next trace line
  std::size_t last_;  // line of "Tri fusion"
  std::size_t width_;
  std::size_t depth_ = 1;
  std::size_t mergeLine_ = 0;
  std::string row_;
  std::string label_;
  std::string runs_;
};

// Follows triInsertion's steps: a row a key, the last one closing the tree.
class InsertionTree final : public Observer {
 public:
  explicit InsertionTree(std::FILE* out) : out_(out) {}

  void take(const TrisStep& s) override {
    if (s.kind == TrisStepKind::KeyInserted) keyInserted(s.A, s.n, s.i, s.cle, s.to);
  }

 private:
  void keyInserted(const long A[], std::size_t n, std::size_t i, long cle, std::size_t to) {
    row_ = i + 1 == n ? "└─ i " : "├─ i ";
    appendDecimal(row_, i);
    row_ += "  cle ";
    appendDecimal(row_, cle);
    row_ += "  moved ";
    appendDecimal(row_, i - to);
    row_ += "  -> ";
    appendValues(row_, A, n);
    row_ += '\n';
    writeRow(row_, out_);
  }

  std::FILE* out_;
  std::string row_;
};

}  // namespace

void appendValues(std::string& text, const long T[], std::size_t n) {
  constexpr std::size_t kAll = 8;
  constexpr std::size_t kEachEnd = 4;
  const auto appendSpan = [&text](const long* from, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      if (k != 0) text += ' ';
      appendDecimal(text, from[k]);
    }
  };
  if (n <= kAll) {
    appendSpan(T, n);
    return;
  }
  appendSpan(T, kEachEnd);
  text += " ... ";
  appendSpan(T + n - kEachEnd, kEachEnd);
  text += " (";
  appendDecimal(text, n);
  text += " values)";
}

void writeTree(long T[], std::size_t n, const Run& run, std::FILE* out) {
  if (run.mistake != nullptr) {
    const std::string note = mistakeNote(run) + '\n';
    writeRow(note.substr(1), out);
  }
  if (run.sort == Sort::Merge) {
    MergeTree tree(n, out);
    tree.writeTop(T, n);
    observe(T, n, run, tree);
    return;
  }
  std::string top = "triInsertion ";
  appendRange(top, 0, n);
  if (n != 0) {
    top += "  ";
    appendValues(top, T, n);
  }
  top += '\n';
  writeRow(top, out);
  InsertionTree tree(out);
  observe(T, n, run, tree);
}

}  // namespace explain
