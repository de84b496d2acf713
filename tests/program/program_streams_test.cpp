// The real program's standard streams as a shell script meets them: a reader that
// goes away, a full disk, a file-size limit, descriptors closed at the start, and an
// input file shared with the commands after it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/dialogue_texts.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace dialogue_text;

// One high-band pass and the end: the chart's key is the blank before the 0.
const std::string one_pass = "450.0125\n460.0125\n 0\n";

// The program between `yes 450` and `head -c 100`: its input is fed for as long as it
// reads, its output read for the first 100 bytes and then left without a reader.
ProgramEnd between_yes_and_head(std::vector<int> ignored_signals) {
  RunningProgram program(
      {},
      {.in = Input::pipe(), .out = Output::pipe(), .ignored_signals = std::move(ignored_signals)});
  std::thread yes([&] {
    std::string lines;
    for (int i = 0; i < 1024; ++i) lines += "450\n";
    while (program.type(lines)) {
    }
  });
  EXPECT_EQ(program.read_output(100).size(), 100U);
  program.close_output();
  yes.join();  // the program has ended: nothing reads its input any more
  return program.finish();
}

// ---- Write errors on standard output ----------------------------------------------------

TEST(ProgramStreams, WriteErrorOnStandardOutputEndsTheRunWithStatus1AndOneLine) {
  struct Case {
    const char* name;
    std::function<ProgramEnd()> run;
    std::string reason;
  };
  for (const Case& c : {
           // The reader goes away while SIGPIPE is ignored: every later write is EPIPE.
           Case{"a pipe whose reader has gone", [] { return between_yes_and_head({SIGPIPE}); },
                "Broken pipe"},
           Case{"a full disk",
                [] {
                  return run_program(
                      {}, {.in = Input::bytes(one_pass), .out = Output::path("/dev/full")});
                },
                "No space left on device"},
           Case{"standard output closed",
                [] {
                  return run_program({}, {.in = Input::bytes(one_pass), .out = Output::closed()});
                },
                "Bad file descriptor"},
           // The program ignores SIGXFSZ, so the limit's write fails with EFBIG instead.
           Case{"a file at the file-size limit",
                [] {
                  return run_program({},
                                     {.in = Input::bytes(one_pass), .limits = {.file_size = 100}});
                },
                "File too large"},
       }) {
    const ProgramEnd end = c.run();
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.err, "varn: standard output: " + c.reason + "\n") << c.name;
  }
}

// With SIGPIPE left alone the signal ends the program, as it ends any filter.
TEST(ProgramStreams, DefaultSigpipeEndsAPipelineQuietly) {
  const ProgramEnd end = between_yes_and_head({});
  EXPECT_EQ(end.status, 128 + SIGPIPE);
  EXPECT_EQ(end.err, "");
}

// ---- Closed descriptors and a shared input file ------------------------------------------

TEST(ProgramStreams, ClosedStandardInputIsTheEndOfInput) {
  const ProgramEnd end = run_program({}, {.in = Input::closed()});
  EXPECT_EQ(end.status, 0);
  const std::string report = crlf + "Input past end of file in module VARNN    at address ";
  EXPECT_EQ(end.out.substr(0, redirected_title().size() + transmit_prompt.size() + report.size()),
            redirected_title() + transmit_prompt + report);
  EXPECT_EQ(end.err, "");
}

// With descriptor 2 closed, the printer file opened later must not become standard
// error: the program is looked at while it waits for the entry after printing.
TEST(ProgramStreams, AClosedDescriptorIsNotTakenByWhatTheProgramOpens) {
  const ScratchDir dir("varn-streams-test");
  RunningProgram program({}, {.in = Input::pipe(),
                              .err = Output::closed(),
                              .env = {{"VARN_PRINTER", "paper"}},
                              .working_directory = dir.path()});
  program.type("450.0125\n460.0125\np");
  EXPECT_TRUE(eventually([&] { return !dir.read("paper").empty(); }));
  std::this_thread::sleep_for(200ms);
  const fs::path descriptors = "/proc/" + std::to_string(program.pid()) + "/fd";
  std::error_code ignored;
  EXPECT_EQ(fs::read_symlink(descriptors / "2", ignored), "/dev/null");
  std::string open;
  for (const auto& entry : fs::directory_iterator(descriptors, ignored))
    open += fs::read_symlink(entry.path(), ignored).string() + "\n";
  EXPECT_NE(open.find((dir / "paper").string()), std::string::npos) << open;
  EXPECT_EQ(program.finish().status, 0);
  EXPECT_EQ(dir.read("paper").substr(0, 24), "TRANSMIT  450.0125 MHZ" + crlf);
}

// The program reads its input file ahead in blocks and puts the offset back when it
// ends, so the command after it reads on from the first byte the program did not use.
TEST(ProgramStreams, ASharedInputFileIsLeftRightAfterTheLastEntry) {
  const ScratchDir dir("varn-streams-test");
  std::string input;
  for (int i = 0; i < 400; ++i) input += "450.0125\n460.0125\n ";  // longer than a block
  const std::string expected = run_program({}, {.in = Input::bytes(input + "0\n")}).out;
  ASSERT_GT(expected.size(), 1000U);
  // { "$VARN"; cat; } < in
  const int in = open(dir.write("in", input + "0\nthe rest\nof the file\n").c_str(), O_RDONLY);
  ASSERT_GE(in, 0);
  const ProgramEnd end = run_program({}, {.in = Input::descriptor(in)});
  std::string rest;
  char block[256];
  for (ssize_t n; (n = read(in, block, sizeof block)) > 0;) rest.append(block, block + n);
  close(in);
  EXPECT_EQ(end.out + rest, expected + "the rest\nof the file\n");
}

}  // namespace
}  // namespace varn
