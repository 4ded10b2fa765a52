#include "svg.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "text.hpp"

namespace explain {

namespace {

constexpr int kMargin = 16;
constexpr int kLabelWidth = 150;
constexpr int kTitleHeight = 40;
constexpr int kBoxHeight = 28;
constexpr int kRowPitch = 64;
constexpr int kGap = 14;
constexpr int kCharWidth = 9;   // a generous width for a 14 px monospace digit
constexpr int kNotePitch = 18;  // a line under the title, in 13 px sans-serif

// The first three fill the merge picture, the last three the insertion picture. A single value
// keeps the leaf fill on the way down and on the way back up.
constexpr const char* kSplitFill = "#dbe9f6";
constexpr const char* kLeafFill = "#fdf1d0";
constexpr const char* kMergedFill = "#d9f0d3";
constexpr const char* kKeyFill = "#f8c471";
constexpr const char* kMovedFill = "#fdebd0";
constexpr const char* kPlainFill = "#ffffff";

// Text as XML holds it: a line of code may hold '<' or '&'.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

// An SVG document built in memory: a picture is at most kPictureLimit
// values wide, so it stays small.
class Svg {
 public:
  // title, the document's; shown, the one drawn, and notes, the lines
  // drawn under it.
  Svg(int width, int height, const std::string& title, const std::string& shown,
      const std::vector<std::string>& notes = {}) {
    text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + decimal(width) +
             "\" height=\"" + decimal(height) + "\" viewBox=\"0 0 " + decimal(width) + " " +
             decimal(height) + "\">\n";
    text_ += "<title>" + title + "</title>\n";
    text_ += "<rect x=\"0\" y=\"0\" width=\"" + decimal(width) + "\" height=\"" + decimal(height) +
             "\" fill=\"#ffffff\"/>\n";
    text_ += "<text x=\"" + decimal(kMargin) + "\" y=\"26\" font-family=\"sans-serif\" " +
             "font-size=\"16\" font-weight=\"bold\" fill=\"#222222\">" + shown + "</text>\n";
    for (std::size_t k = 0; k < notes.size(); ++k) {
      text_ += "<text x=\"" + decimal(kMargin) + "\" y=\"" +
               decimal(26 + kNotePitch * static_cast<int>(k + 1)) +
               "\" font-family=\"sans-serif\" font-size=\"13\" fill=\"#8e2b1f\">" +
               escaped(notes[k]) + "</text>\n";
    }
  }

  // x and y are the top left corner. The value is anchored at its middle, so it stays centred
  // whatever its length, and its baseline lies 19 px down in the 28 px box.
  void box(int x, int y, int width, const char* fill, long value) {
    text_ += "<rect x=\"" + decimal(x) + "\" y=\"" + decimal(y) + "\" width=\"" + decimal(width) +
             "\" height=\"" + decimal(kBoxHeight) + "\" fill=\"" + fill +
             "\" stroke=\"#34495e\" stroke-width=\"1\"/>\n";
    text_ += "<text x=\"" + decimal(x + width / 2) + "\" y=\"" + decimal(y + 19) +
             "\" font-family=\"monospace\" font-size=\"14\" text-anchor=\"middle\" "
             "fill=\"#111111\">" +
             decimal(value) + "</text>\n";
  }

  void label(int y, const std::string& text) {
    text_ += "<text x=\"" + decimal(kMargin) + "\" y=\"" + decimal(y + 19) +
             "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#555555\">" + text +
             "</text>\n";
  }

  void line(int x1, int y1, int x2, int y2) {
    text_ += "<line x1=\"" + decimal(x1) + "\" y1=\"" + decimal(y1) + "\" x2=\"" + decimal(x2) +
             "\" y2=\"" + decimal(y2) + "\" stroke=\"#7f8c8d\" stroke-width=\"1.5\"/>\n";
  }

  void dashedPath(const std::vector<std::pair<int, int>>& points) {
    text_ += "<polyline points=\"";
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (k != 0) text_ += ' ';
      text_ += decimal(points[k].first) + "," + decimal(points[k].second);
    }
    text_ +=
        "\" fill=\"none\" stroke=\"#7f8c8d\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"/>\n";
  }

  // Closes the root element, so it is called once, after all the drawing.
  void write(std::FILE* out) {
    text_ += "</svg>\n";
    std::fwrite(text_.data(), 1, text_.size(), out);
  }

 private:
  std::string text_;
};

// The width of one box: room for the longest value of the table.
int cellWidth(const long A[], std::size_t n) {
  // Starting at 1 keeps the width defined for an empty table.
  std::size_t longest = 1;
  for (std::size_t k = 0; k < n; ++k)
    longest = std::max(longest, decimal(A[k]).size());
  // One or two characters get the minimum of 36; "-1234" has five and gets 5 * 9 + 14 = 59.
  return std::max(36, static_cast<int>(longest) * kCharWidth + 14);
}

// Room for the title, in bold 16 px sans-serif, with margins.
int titleWidth(const std::string& title) {
  return static_cast<int>(title.size()) * 10 + 2 * kMargin;
}

// A mistake's picture says so under its title, in lines of their own, so
// that it is as wide as the library's: which mistake, and the first line
// it puts in place of the library's, its markers off. None for the
// library's run.
std::vector<std::string> mistakeLines(const Run& run) {
  if (run.mistake == nullptr) return {};
  std::string line(run.mistake->text);
  line = line.substr(0, line.find('\n'));
  for (const char* marker : {"  STEP(", "  MARK("})
    line = line.substr(0, line.find(marker));
  line.erase(0, line.find_first_not_of(' '));
  return {std::string("Not the library's sort: the mistake ") + run.mistake->name + ".",
          "Its changed line: " + line};
}

// The room the lines under a title take, and their width, in 13 px.
int notesHeight(const std::vector<std::string>& notes) {
  return kNotePitch * static_cast<int>(notes.size());
}
int notesWidth(const std::vector<std::string>& notes) {
  int width = 0;
  for (const std::string& note : notes)
    width = std::max(width, static_cast<int>(note.size()) * 8 + 2 * kMargin);
  return width;
}

// One call of the recursion, as the merge sort reported it.
struct Range {
  std::size_t first = 0;
  // The end of the range, exclusive, not its length: first 2 and size 5 make three elements, which
  // count() gives.
  std::size_t size = 0;
  std::size_t depth = 0;
  std::size_t parent = 0;  // index of the calling range; the top one names itself
  // Copies of the range's values when its call starts and when it is sorted; the table itself
  // holds only the final order by the time they are drawn.
  std::vector<long> before;
  std::vector<long> after;
  std::size_t count() const { return size - first; }
};

class Recorder final : public Observer {
 public:
  // Calls nest, so the range that has just been sorted is the last one still open. This needs each
  // RangeStarted to be matched by a RangeSorted, in nested order.
  void take(const TrisStep& s) override {
    if (s.kind == TrisStepKind::RangeStarted) {
      rangeStarted(s.A, s.first, s.size);
    } else if (s.kind == TrisStepKind::RangeSorted) {
      ranges[open_.back()].after.assign(s.A + s.first, s.A + s.size);
      open_.pop_back();
    }
  }

  std::vector<Range> ranges;

 private:
  void rangeStarted(const long A[], std::size_t first, std::size_t size) {
    Range r;
    r.first = first;
    r.size = size;
    // The calls still open are this one's callers, so their number is its depth: 0 for the top
    // call, 1 for its halves.
    r.depth = open_.size();
    // ranges.size() is the index this range is about to get, which makes the top one its own
    // parent.
    r.parent = open_.empty() ? ranges.size() : open_.back();
    r.before.assign(A + first, A + size);
    open_.push_back(ranges.size());
    ranges.push_back(std::move(r));
  }

  // Indexes into ranges, not pointers, since ranges may reallocate as it grows.
  std::vector<std::size_t> open_;
};

// Where the boxes of each row go. Row r of the descent shows the ranges of
// depth r; a range of one element that stopped higher keeps its place in the
// rows below, so that every row is the whole table in parts, a gap between
// two parts, each row centred on the widest.
class Layout {
 public:
  Layout(const std::vector<Range>& ranges, std::size_t n, int cell, int top)
      : n_(n), cell_(cell), top_(top) {
    for (const Range& r : ranges)
      deepest_ = std::max(deepest_, r.depth);
    part_.assign(deepest_ + 1, std::vector<std::size_t>(n, 0));
    offset_.assign(deepest_ + 1, 0);
    for (std::size_t d = 0; d <= deepest_; ++d) {
      std::vector<std::size_t> starts;
      for (const Range& r : ranges) {
        const bool here = r.depth == d || (r.depth < d && r.count() <= 1);
        if (here && r.count() != 0) starts.push_back(r.first);
      }
      std::sort(starts.begin(), starts.end());
      std::size_t index = 0;
      for (std::size_t k = 0; k < n; ++k) {
        while (index + 1 < starts.size() && starts[index + 1] <= k)
          ++index;
        part_[d][k] = index;
      }
      const std::size_t parts = starts.empty() ? 1 : starts.size();
      offset_[d] = static_cast<int>(parts - 1) * kGap;
    }
    widest_ = static_cast<int>(n) * cell_ + offset_[deepest_];
  }

  std::size_t deepest() const { return deepest_; }
  std::size_t rows() const { return 2 * deepest_ + 1; }
  int width() const { return kLabelWidth + widest_ + 2 * kMargin; }
  int height() const { return top_ + static_cast<int>(rows()) * kRowPitch; }

  // Row of the descent for a depth, and row of the way back up.
  std::size_t splitRow(std::size_t depth) const { return depth; }
  // The way up mirrors the way down: with deepest_ 2, depths 0, 1 and 2 merge in rows 4, 3 and 2.
  // The deepest depth has the same row both ways, hence 2 * deepest_ + 1 rows in all.
  std::size_t mergeRow(std::size_t depth) const { return 2 * deepest_ - depth; }

  // The boxes of a row are laid out as those of its depth on the way down.
  std::size_t depthOf(std::size_t row) const { return row <= deepest_ ? row : 2 * deepest_ - row; }

  int x(std::size_t k, std::size_t row) const {
    const std::size_t d = depthOf(row);
    const int rowWidth = static_cast<int>(n_) * cell_ + offset_[d];
    return kMargin + kLabelWidth + (widest_ - rowWidth) / 2 + static_cast<int>(k) * cell_ +
           static_cast<int>(part_[d][k]) * kGap;
  }
  int y(std::size_t row) const { return top_ + static_cast<int>(row) * kRowPitch + 10; }

  // Centre of the boxes of [first, size) in a row.
  int centre(std::size_t first, std::size_t size, std::size_t row) const {
    // Midway between the left edge of the first box and the right edge of the last. The range must
    // not be empty, or size - 1 names no element of it.
    return (x(first, row) + x(size - 1, row) + cell_) / 2;
  }

 private:
  std::size_t n_;
  int cell_;
  int top_;  // the room of the title and the lines under it
  std::size_t deepest_ = 0;
  std::vector<std::vector<std::size_t>> part_;  // part of each element, a row per depth
  std::vector<int> offset_;                     // room the gaps of a row take
  int widest_ = 0;
};

// values[0] belongs to element first of the table, so positions are looked up by table index, not
// by index within the range.
void drawRun(Svg& svg, const Layout& layout, int cell, std::size_t first,
             const std::vector<long>& values, std::size_t row, const char* fill) {
  for (std::size_t k = 0; k < values.size(); ++k)
    svg.box(layout.x(first + k, row), layout.y(row), cell, fill, values[k]);
}

void writeMergePicture(long A[], std::size_t n, const Run& run, std::FILE* out) {
  const int cell = cellWidth(A, n);
  Recorder recorder;
  observe(A, n, run, recorder);
  const std::vector<Range>& ranges = recorder.ranges;

  const std::vector<std::string> notes = mistakeLines(run);
  const Layout layout(ranges, n, cell, kTitleHeight + notesHeight(notes));
  const std::string shown = "triFusion of " + decimal(n) + (n == 1 ? " value" : " values") +
                            ": the splits going down, the merges coming back up";
  Svg svg(std::max({layout.width(), titleWidth(shown), notesWidth(notes)}), layout.height(),
          shown + mistakeNote(run), shown, notes);
  const std::size_t deepest = layout.deepest();
  for (std::size_t row = 0; row < layout.rows(); ++row) {
    const std::size_t d = layout.depthOf(row);
    if (row < deepest) {
      svg.label(layout.y(row), "split, depth " + decimal(d));
    } else if (n == 0) {
      svg.label(layout.y(row), "an empty table");
    } else if (row == deepest) {
      svg.label(layout.y(row), "single values");
    } else {
      svg.label(layout.y(row), "merged, depth " + decimal(d));
    }
  }

  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const Range& r = ranges[i];
    if (r.count() == 0) continue;
    const std::size_t down = layout.splitRow(r.depth);
    const std::size_t up = layout.mergeRow(r.depth);
    const bool leaf = r.count() == 1;
    drawRun(svg, layout, cell, r.first, r.before, down, leaf ? kLeafFill : kSplitFill);
    if (up != down)
      drawRun(svg, layout, cell, r.first, r.after, up, leaf ? kLeafFill : kMergedFill);
    if (leaf && up != down) {
      // Down through the place the value keeps in every row between.
      std::vector<std::pair<int, int>> points;
      points.emplace_back(layout.x(r.first, down) + cell / 2, layout.y(down) + kBoxHeight);
      for (std::size_t row = down + 1; row < up; ++row) {
        points.emplace_back(layout.x(r.first, row) + cell / 2, layout.y(row));
        points.emplace_back(layout.x(r.first, row) + cell / 2, layout.y(row) + kBoxHeight);
      }
      points.emplace_back(layout.x(r.first, up) + cell / 2, layout.y(up));
      svg.dashedPath(points);
    }
    if (r.parent != i) {
      const Range& p = ranges[r.parent];
      const std::size_t pDown = layout.splitRow(p.depth);
      const std::size_t pUp = layout.mergeRow(p.depth);
      svg.line(layout.centre(p.first, p.size, pDown), layout.y(pDown) + kBoxHeight,
               layout.centre(r.first, r.size, down), layout.y(down));
      svg.line(layout.centre(r.first, r.size, up), layout.y(up) + kBoxHeight,
               layout.centre(p.first, p.size, pUp), layout.y(pUp));
    }
  }
  svg.write(out);
}

// Records the table after each inserted key.
class InsertionRecorder final : public Observer {
 public:
  struct Step {
    std::size_t i;
    long cle;
    std::size_t to;
    std::vector<long> after;
  };

  void take(const TrisStep& s) override {
    // Copies the whole table for each key, so memory grows with keys times n.
    if (s.kind == TrisStepKind::KeyInserted)
      steps.push_back(Step{s.i, s.cle, s.to, std::vector<long>(s.A, s.A + s.n)});
  }

  std::vector<Step> steps;
};

void writeInsertionPicture(long A[], std::size_t n, const Run& run, std::FILE* out) {
  const int cell = cellWidth(A, n);
  const std::vector<long> before(A, A + n);
  InsertionRecorder recorder;
  observe(A, n, run, recorder);

  const std::size_t rows = recorder.steps.size() + 1;
  const std::vector<std::string> notes = mistakeLines(run);
  const int top = kTitleHeight + notesHeight(notes);
  const std::string shown = "triInsertion of " + decimal(n) + (n == 1 ? " value" : " values") +
                            ": the table after each key";
  const int width = std::max({titleWidth(shown), notesWidth(notes),
                              2 * kMargin + kLabelWidth + static_cast<int>(n) * cell});
  const int height = top + static_cast<int>(rows) * (kBoxHeight + 12) + 10;
  Svg svg(width, height, shown + mistakeNote(run), shown, notes);
  const auto rowY = [top](std::size_t row) {
    return top + static_cast<int>(row) * (kBoxHeight + 12) + 10;
  };
  const auto boxX = [cell](std::size_t k) {
    return kMargin + kLabelWidth + static_cast<int>(k) * cell;
  };

  svg.label(rowY(0), "before");
  for (std::size_t k = 0; k < n; ++k)
    svg.box(boxX(k), rowY(0), cell, kPlainFill, before[k]);
  for (std::size_t s = 0; s < recorder.steps.size(); ++s) {
    const InsertionRecorder::Step& step = recorder.steps[s];
    svg.label(rowY(s + 1), "i " + decimal(step.i) + ", cle " + decimal(step.cle) + ", moved " +
                               decimal(step.i - step.to));
    for (std::size_t k = 0; k < n; ++k) {
      const char* fill = kPlainFill;
      if (k == step.to) {
        fill = kKeyFill;
      } else if (k > step.to && k <= step.i) {
        fill = kMovedFill;
      }
      svg.box(boxX(k), rowY(s + 1), cell, fill, step.after[k]);
    }
  }
  svg.write(out);
}

}  // namespace

// A mistake's run is drawn in the layout of run.sort, so that field must name the sort the mistake
// is made in. T is left as the run leaves it.
void writePicture(long T[], std::size_t n, const Run& run, std::FILE* out) {
  if (run.sort == Sort::Merge) {
    writeMergePicture(T, n, run, out);
  } else {
    writeInsertionPicture(T, n, run, out);
  }
}

}  // namespace explain
