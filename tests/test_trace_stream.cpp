// The merge sort's trace on the stdout stream: its place among the program's
// own output, whatever the buffering, failed writes, and threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process.hpp"
#include "support.hpp"
#include "tris.hpp"

namespace {

constexpr char kSampleTrace[] =
    "Sous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n"
    "Sous Tri fusion\nSous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\n"
    "Sous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\nMalloc\nCopySousTable\n"
    "Sous Tri fusion\nTri fusion\n";

process::Result runHelper(const char* mode, process::Out out) {
  process::Launch launch;
  launch.program = TRIS_TRACE_ORDER_HELPER;
  launch.args = {mode};
  launch.out = out;
  return process::run(launch);
}

// The trace lands exactly where the calls happen, after a partial line still
// in stdout's buffer and before what follows, buffered or not.
TEST(TraceStream, KeepsItsPlaceAmongTheProgramsOutput) {
  const std::string expected = std::string("before the sorts, ") + kSampleTrace +
                               "Sous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\n"
                               "Sous Tri fusion\nMalloc\nCopySousTable\nafter the sorts\n";
  for (const char* mode : {"buffered", "unbuffered"}) {
    const process::Result r = runHelper(mode, process::Out::File);
    EXPECT_EQ(r.out, expected) << mode;
    EXPECT_EQ(r.err, "error flag after the sorts: 0\n") << mode;
  }
}

// A trace that cannot be written leaves stdout's error flag set by the time
// the sort returns, unbuffered; buffered, the flush that fails sets it.
TEST(TraceStream, AFailedWriteSetsTheErrorFlag) {
  const process::Result r = runHelper("unbuffered", process::Out::DevFull);
  EXPECT_EQ(r.err, "error flag after the sorts: 1\n");
}

// Several threads sort tables of their own while another writes lines of its
// own: every trace comes out whole, every line too.
TEST(TraceStream, ThreadsNeverSplitATrace) {
  constexpr std::size_t kSorters = 4;
  constexpr int kSortsEach = 25;
  constexpr int kOtherLines = 2000;
  std::set<std::string> traces;
  std::vector<std::vector<long>> inputs;
  for (std::size_t t = 0; t < kSorters; ++t) {
    inputs.push_back(support::makeInput(support::Pattern::Random, 50 + 97 * t));
    std::vector<long> copy = inputs.back();
    traces.insert(support::captureStdout([&] { triFusion(copy.data(), copy.size()); }));
  }

  const std::string out = support::captureStdout([&] {
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kSorters; ++t) {
      threads.emplace_back([&inputs, t] {
        for (int k = 0; k < kSortsEach; ++k) {
          std::vector<long> table = inputs[t];
          triFusion(table.data(), table.size());
        }
      });
    }
    threads.emplace_back([] {
      for (int k = 0; k < kOtherLines; ++k)
        std::printf("line %d of the other thread\n", k);
    });
    for (std::thread& thread : threads)
      thread.join();
  });

  std::istringstream lines(out);
  std::string line;
  std::string trace;
  int other = 0;
  int whole = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("line ", 0) == 0) {
      ASSERT_EQ(line, "line " + std::to_string(other) + " of the other thread");
      ASSERT_EQ(trace, "") << "a line of the other thread inside a trace";
      ++other;
      continue;
    }
    trace += line + "\n";
    if (line == "Tri fusion") {
      ASSERT_EQ(traces.count(trace), 1U) << "a trace that is not whole";
      trace.clear();
      ++whole;
    }
  }
  EXPECT_EQ(trace, "");
  EXPECT_EQ(other, kOtherLines);
  EXPECT_EQ(static_cast<std::size_t>(whole), kSorters * kSortsEach);
}

}  // namespace
