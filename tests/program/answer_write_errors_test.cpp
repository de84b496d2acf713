// What the command line answers must arrive: a failed write on standard output ends
// with one line on standard error and status 1; the default SIGPIPE stays quiet.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"

namespace varn {
namespace {

const std::vector<std::vector<std::string>> answers = {{"--help"},
                                                       {"--version"},
                                                       {"chart", "--help"},
                                                       {"chart", "450.0125"},
                                                       {"chart", "150.05", "--format", "json"},
                                                       {"chart", "148.0125", "--format", "csv"}};

TEST(AnswerWriteErrors, AFullDiskIsAnError) {
  for (const std::vector<std::string>& args : answers) {
    const ProgramEnd run = run_program(args, {.out = Output::path("/dev/full")});
    EXPECT_EQ(run.status, 1) << args.front();  // also where check's own status is 1
    // The warnings of a chart still reach standard error before the failure line.
    EXPECT_TRUE(run.err.ends_with("varn: standard output: No space left on device\n")) << run.err;
  }
}

TEST(AnswerWriteErrors, AClosedStandardOutputIsAnError) {
  for (const std::vector<std::string>& args : answers) {
    const ProgramEnd run = run_program(args, {.out = Output::closed()});
    EXPECT_EQ(run.status, 1) << args.front();
    EXPECT_TRUE(run.err.ends_with("varn: standard output: Bad file descriptor\n")) << run.err;
  }
}

TEST(AnswerWriteErrors, AReaderGoneIsAnErrorWhenSigpipeIsIgnored) {
  for (const std::vector<std::string>& args : answers) {
    const ProgramEnd run =
        run_program(args, {.out = Output::reader_gone(), .ignored_signals = {SIGPIPE}});
    EXPECT_EQ(run.status, 1) << args.front();
    EXPECT_TRUE(run.err.ends_with("varn: standard output: Broken pipe\n")) << run.err;
  }
}

TEST(AnswerWriteErrors, TheDefaultSigpipeEndsAPipelineQuietly) {
  const ProgramEnd run = run_program({"--help"}, {.out = Output::reader_gone()});
  EXPECT_EQ(run.status, 128 + SIGPIPE);
  EXPECT_EQ(run.err, "");
}

TEST(AnswerWriteErrors, UsageErrorsAreUnchangedByAFullStandardOutput) {
  const ProgramEnd run = run_program({"--bogus"}, {.out = Output::path("/dev/full")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "varn: unrecognized option '--bogus'\nTry 'varn --help' for more information.\n");
}

}  // namespace
}  // namespace varn
