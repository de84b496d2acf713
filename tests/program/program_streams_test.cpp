// The real program's standard streams as a shell script meets them: a reader that
// goes away, a full disk, a file-size limit, descriptors closed at the start, and an
// input file shared with the commands after it. Each case is a small sh script run
// in a session of its own, so that no controlling terminal takes part.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/child_output.hpp"
#include "tests/support/dialogue_texts.hpp"
#include "tests/support/tmux_pane.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace dialogue_text;

// One high-band pass and the end: the chart's key is the blank before the 0.
const std::string one_pass = "450.0125\n460.0125\n 0\n";

class ProgramStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/varn-streams-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the script with sh in the test's directory, "$VARN" naming the program;
  // returns sh's exit status. A script still running after 20 s is killed (the
  // test then fails on its files).
  int sh(const std::string& script) {
    const pid_t child = fork();
    if (child == 0) {
      setsid();
      if (chdir(dir_.c_str()) != 0) _exit(126);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      setenv("VARN", VARN_BINARY, 1);
      setenv("VARN_PRINTER", (dir_ / "no-such-dir" / "printer").c_str(), 1);
      unsetenv("NO87");
      unsetenv("TERM");
      execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(-child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "still running after 20 s: " << script;
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    return shell_status(status);
  }
  [[nodiscard]] std::string file(const std::string& name) const {
    return read_text_file(dir_ / name);
  }
  void write_file(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  fs::path dir_;
};

// ---- Write errors on standard output ----------------------------------------------------

TEST_F(ProgramStreams, WriteErrorOnStandardOutputEndsTheRunWithStatus1AndOneLine) {
  struct Case {
    const char* name;
    std::string script;  // writes the program's status into "status", stderr into "err"
    std::string reason;
  };
  write_file("in", one_pass);
  for (const Case& c : {
           // The reader goes away while SIGPIPE is ignored: every later write is EPIPE.
           Case{"a pipe whose reader has gone",
                "trap '' PIPE; yes 450 | { \"$VARN\" 2> err; echo $? > status; } | head -c 100 "
                "> /dev/null",
                "Broken pipe"},
           Case{"a full disk", "\"$VARN\" < in > /dev/full 2> err; echo $? > status",
                "No space left on device"},
           Case{"standard output closed", "\"$VARN\" < in >&- 2> err; echo $? > status",
                "Bad file descriptor"},
           // The program ignores SIGXFSZ, so the limit's write fails with EFBIG instead.
           Case{"a file at the file-size limit",
                "prlimit --fsize=100 \"$VARN\" < in > out 2> err; echo $? > status",
                "File too large"},
       }) {
    fs::remove(dir_ / "status");
    EXPECT_EQ(sh(c.script), 0) << c.name;
    EXPECT_EQ(file("status"), "1\n") << c.name;
    EXPECT_EQ(file("err"), "varn: standard output: " + c.reason + "\n") << c.name;
  }
}

// With SIGPIPE left alone the signal ends the program, as it ends any filter.
TEST_F(ProgramStreams, DefaultSigpipeEndsAPipelineQuietly) {
  EXPECT_EQ(sh("yes 450 | { \"$VARN\" 2> err; echo $? > status; } | head -c 100 > /dev/null"), 0);
  EXPECT_EQ(file("status"), std::to_string(128 + SIGPIPE) + "\n");
  EXPECT_EQ(file("err"), "");
}

// ---- Closed descriptors and a shared input file ------------------------------------------

TEST_F(ProgramStreams, ClosedStandardInputIsTheEndOfInput) {
  EXPECT_EQ(sh("\"$VARN\" <&- > out 2> err; echo $? > status"), 0);
  EXPECT_EQ(file("status"), "0\n");
  const std::string report = crlf + "Input past end of file in module VARNN    at address ";
  const std::string out = file("out");
  EXPECT_EQ(out.substr(0, redirected_title().size() + transmit_prompt.size() + report.size()),
            redirected_title() + transmit_prompt + report);
  EXPECT_EQ(file("err"), "");
}

// With descriptor 2 closed, the printer file opened later must not become standard
// error: the program is looked at while it waits for the entry after printing.
TEST_F(ProgramStreams, AClosedDescriptorIsNotTakenByWhatTheProgramOpens) {
  EXPECT_EQ(sh("mkfifo fifo; VARN_PRINTER=paper \"$VARN\" < fifo > out 2>&- & pid=$!\n"
               "exec 3> fifo; printf '450.0125\\n460.0125\\np' >&3\n"
               "for i in $(seq 200); do [ -s paper ] && break; sleep 0.05; done; sleep 0.2\n"
               "readlink /proc/$pid/fd/2 > fd2; readlink /proc/$pid/fd/* > open\n"
               "exec 3>&-; wait $pid; echo $? > status"),
            0);
  EXPECT_EQ(file("status"), "0\n");
  EXPECT_EQ(file("fd2"), "/dev/null\n");
  EXPECT_NE(file("open").find((dir_ / "paper").string()), std::string::npos) << file("open");
  EXPECT_EQ(file("paper").substr(0, 24), "TRANSMIT  450.0125 MHZ" + crlf);
}

// The program reads its input file ahead in blocks and puts the offset back when it
// ends, so the command after it reads on from the first byte the program did not use.
TEST_F(ProgramStreams, ASharedInputFileIsLeftRightAfterTheLastEntry) {
  std::string input;
  for (int i = 0; i < 400; ++i) input += "450.0125\n460.0125\n ";  // longer than a block
  write_file("in", input + "0\nthe rest\nof the file\n");
  write_file("alone", input + "0\n");
  EXPECT_EQ(sh("\"$VARN\" < alone > expected; { \"$VARN\"; cat; } < in > out"), 0);
  const std::string expected = file("expected");
  ASSERT_GT(expected.size(), 1000U);
  EXPECT_EQ(file("out"), expected + "the rest\nof the file\n");
}

}  // namespace
}  // namespace varn
