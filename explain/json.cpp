#include "json.hpp"

#include <charconv>
#include <string>
#include <string_view>

#include "observer.hpp"

namespace explain {

namespace {

// Gathers one line at a time and hands it to out; a long line, the whole
// table, goes out in pieces.
class JsonLines final : public TrisObserver {
 public:
  explicit JsonLines(std::FILE* out) : out_(out) {}

  void table(const char* event, const char* sort, const long T[], std::size_t n) {
    begin(event);
    if (sort != nullptr) string("sort", sort);
    line_ += ",\"values\":[";
    for (std::size_t k = 0; k < n; ++k) {
      if (k != 0) line_ += ',';
      appendNumber(T[k]);
      if (line_.size() >= kPiece) write();
    }
    line_ += ']';
    end();
  }

  void step(const TrisStep& s) noexcept override {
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
      case TrisStepKind::KeyInserted:
        begin("keyInserted");
        number("n", s.n);
        number("i", s.i);
        number("cle", s.cle);
        number("to", s.to);
        end();
        break;
    }
  }

 private:
  static constexpr std::size_t kPiece = 65536;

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

  void begin(const char* event) {
    line_ = "{\"event\":\"";
    line_ += event;
    line_ += '"';
  }

  void name(const char* member) {
    line_ += ",\"";
    line_ += member;
    line_ += "\":";
  }

  template <class Integer>
  void number(const char* member, Integer v) {
    name(member);
    appendNumber(v);
  }

  template <class Integer>
  void appendNumber(Integer v) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    line_.append(digits, r.ptr);
  }

  // A JSON string. Besides what JSON requires, '<', '>' and '&' are escaped,
  // so that the text can stand inside an HTML script element as it is.
  void string(const char* member, std::string_view text) {
    name(member);
    line_ += '"';
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        line_ += '\\';
        line_ += c;
      } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
        static constexpr char kHex[] = "0123456789abcdef";
        line_ += "\\u00";
        line_ += kHex[byte >> 4];
        line_ += kHex[byte & 15];
      } else {
        line_ += c;
      }
    }
    line_ += '"';
  }

  void end() {
    line_ += "}\n";
    write();
  }

  void write() {
    std::fwrite(line_.data(), 1, line_.size(), out_);
    line_.clear();
  }

  std::FILE* out_;
  std::string line_;
};

}  // namespace

void writeSteps(long A[], std::size_t n, StepsOf sort, std::FILE* out) {
  JsonLines lines(out);
  const bool merge = sort == StepsOf::Merge;
  lines.table("start", merge ? "merge" : "insertion", A, n);
  if (merge) {
    triFusionObserved(A, n, lines);
  } else {
    triInsertionObserved(A, n, lines);
  }
  lines.table("end", nullptr, A, n);
}

}  // namespace explain
