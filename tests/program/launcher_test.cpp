// The launcher every whole-program test starts the program with
// (tests/support/program_run.hpp): what it promises those tests, shown with small
// system programs in the built program's place.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"

namespace varn {
namespace {

// The variables one run of /usr/bin/env shows, one per line.
std::vector<std::string> environment_of(const Launch& launch) {
  const ProgramEnd end = run_program({}, launch);
  std::vector<std::string> lines;
  std::string line;
  for (const char c : end.out) {
    if (c != '\n') {
      line += c;
    } else {
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

bool has(const std::vector<std::string>& environment, const std::string& entry) {
  return std::find(environment.begin(), environment.end(), entry) != environment.end();
}

bool names(const std::vector<std::string>& environment, const std::string& name) {
  return std::any_of(environment.begin(), environment.end(),
                     [&](const std::string& e) { return e.starts_with(name + "="); });
}

// Whatever the developer's shell has set, none of it decides a run; what the run sets
// does, and a removal removes.
TEST(Launcher, TheEnvironmentIsTheCleanBaseWithTheRunsChanges) {
  const std::vector<const char*> developers = {
      "NO87",    "TERM",   "VARN_PRINTER",     "VARN_PRINTER_TIMEOUT_MS", "LPDEST",
      "PRINTER", "LC_ALL", "CUPS_SERVER",      "XDG_CONFIG_HOME",         "TERMINFO",
      "COLUMNS", "HOME",   "SOURCE_DATE_EPOCH"};
  for (const char* name : developers) setenv(name, "developer", 1);
  setenv("VARN_LAUNCHER_KEPT", "x", 1);
  const std::vector<std::string> base = environment_of({.program = "/usr/bin/env"});
  const std::vector<std::string> changed =
      environment_of({.env = {{"NO87", "run"}, {"PATH", std::nullopt}}, .program = "/usr/bin/env"});
  for (const char* name : developers) unsetenv(name);
  unsetenv("VARN_LAUNCHER_KEPT");

  for (const char* name : developers) {
    EXPECT_FALSE(has(base, std::string(name) + "=developer")) << name;
  }
  EXPECT_FALSE(names(base, "NO87"));
  EXPECT_FALSE(names(base, "TERM"));
  EXPECT_FALSE(names(base, "VARN_LAUNCHER_KEPT"));
  EXPECT_TRUE(names(base, "PATH"));
  EXPECT_TRUE(has(base, "LANG=C.UTF-8"));
  EXPECT_TRUE(has(base, std::string("SOURCE_DATE_EPOCH=") + fixed_date_epoch));
  // A home and a missing printer of the run's own.
  const auto value = [&](const std::string& name) {
    for (const std::string& e : base)
      if (e.starts_with(name + "=")) return e.substr(name.size() + 1);
    return std::string();
  };
  EXPECT_TRUE(value("HOME").starts_with("/tmp/varn-run-")) << value("HOME");
  EXPECT_EQ(value("XDG_CONFIG_HOME"), value("HOME") + "/.config");
  EXPECT_TRUE(value("VARN_PRINTER").ends_with("/no-such-dir/printer")) << value("VARN_PRINTER");

  EXPECT_TRUE(has(changed, "NO87=run"));
  EXPECT_FALSE(names(changed, "PATH"));
}

// A signal the test ignores is the program's default again; one the run ignores is
// ignored, as a shell's trap '' leaves it.
TEST(Launcher, SignalsStartAtTheirDefaultUnlessTheRunIgnoresThem) {
  signal(SIGPIPE, SIG_IGN);
  const ProgramEnd by_default =
      run_program({"-c", "kill -PIPE $$; exit 3"}, {.program = "/bin/sh"});
  const ProgramEnd ignored = run_program({"-c", "kill -PIPE $$; exit 3"},
                                         {.ignored_signals = {SIGPIPE}, .program = "/bin/sh"});
  signal(SIGPIPE, SIG_DFL);
  EXPECT_EQ(by_default.status, 128 + SIGPIPE);
  EXPECT_EQ(ignored.status, 3);
}

TEST(Launcher, AProgramPastItsDeadlineIsKilledAndTheTestFails) {
  ProgramEnd end;
  EXPECT_NONFATAL_FAILURE(end = run_program({"10"}, {.deadline = std::chrono::milliseconds(200),
                                                     .program = "/bin/sleep"}),
                          "still ran after 200 ms");
  EXPECT_TRUE(end.killed_at_deadline);
  EXPECT_EQ(end.status, 128 + SIGKILL);
}

TEST(Launcher, APeakOfResidentMemoryIsMeasured) {
  // The shell holds 64 MB of text in a variable at once.
  const ProgramEnd end = run_program(
      {"-c", "x=$(head -c 67108864 /dev/zero | tr '\\0' a); echo ${#x}"}, {.program = "/bin/sh"});
  EXPECT_EQ(end.out, "67108864\n");
  EXPECT_GT(end.peak_rss_kib, 64 * 1024);
  // Each run's own figure, not the most of every child so far.
  EXPECT_LT(run_program({}, {.program = "/bin/true"}).peak_rss_kib, 64 * 1024);
}

// The test's own memory is not the program's, however much the test holds when it
// starts the program: the program is forked from a small go-between.
TEST(Launcher, ThePeakIsTheProgramsOwnNotTheTests) {
  const std::vector<char> held(std::size_t{64} << 20, 'x');  // written: resident
  const ProgramEnd end = run_program({}, {.program = "/bin/true"});
  EXPECT_LT(end.peak_rss_kib, 32 * 1024);
  EXPECT_EQ(held.back(), 'x');
}

TEST(Launcher, AnotherUserWhenRootAndTheTestsOwnOtherwise) {
  const ProgramEnd end = run_program({"-u"}, {.as_other_user = true, .program = "/usr/bin/id"});
  const passwd* nobody = getpwnam("nobody");
  const uid_t expected = geteuid() != 0 ? geteuid() : nobody != nullptr ? nobody->pw_uid : 65534;
  EXPECT_EQ(end.out, std::to_string(expected) + "\n");
}

// Typing into a program that has ended says so, and the test goes on (no SIGPIPE).
TEST(Launcher, TypingIntoAnEndedProgramFailsQuietly) {
  RunningProgram program({}, {.in = Input::pipe(), .program = "/bin/true"});
  bool typed = true;
  for (int i = 0; i < 100 && typed; ++i) typed = program.type(std::string(65536, 'x'));
  EXPECT_FALSE(typed);
  EXPECT_EQ(program.finish().status, 0);
}

TEST(Launcher, AStartThatFailsIsAFailureNotAHang) {
  ProgramEnd end;
  EXPECT_NONFATAL_FAILURE(
      end = run_program({}, {.out = Output::path("/nonexistent/out"), .program = "/bin/true"}),
      "standard output: No such file or directory");
  EXPECT_EQ(end.status, -1);
}

}  // namespace
}  // namespace varn
