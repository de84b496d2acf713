#include "console/screen/terminal_session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/pseudo_terminal.hpp"

namespace varn {
namespace {

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(TerminalSession, RawModeWhileOpenEverythingBackAfter) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.settings();
  {
    TerminalSession session(pty.slave(), pty.slave(), "<start>", "<restore>");
    const termios raw = pty.settings();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0U);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0U);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_oflag, before.c_oflag) << "output processing is left alone";
    EXPECT_EQ(pty.drain(), "<start>");
    session.restore();
    EXPECT_TRUE(same_settings(pty.settings(), before));
    EXPECT_EQ(pty.drain(), "<restore>");
  }
  EXPECT_EQ(pty.drain(), "") << "the destructor after restore() restores nothing twice";
}

TEST(TerminalSession, TwoSessionsAtOnce) {
  Pty first, second;
  ASSERT_TRUE(first.ok() && second.ok());
  const termios before = first.settings();
  auto a = std::make_unique<TerminalSession>(first.slave(), first.slave(), "", "a");
  auto b = std::make_unique<TerminalSession>(second.slave(), -1, "", "");
  a.reset();
  EXPECT_TRUE(same_settings(first.settings(), before));
  EXPECT_EQ(second.settings().c_lflag & ICANON, 0U) << "the other session keeps its raw mode";
  b.reset();
  EXPECT_NE(second.settings().c_lflag & ICANON, 0U);
}

// Each case runs in a child process that opens a session and then is hit by the
// signal; the parent checks how the child ended and that the terminal is back.
TEST(TerminalSession, SignalsRestoreAndThenTakeTheirDefaultAction) {
  struct Case {
    const char* name;
    int signal;
    bool ignored_before;  // the parent process ignored it (nohup)
    bool by_abort;
  };
  for (const Case& c :
       {Case{"SIGTERM", SIGTERM, false, false}, Case{"SIGHUP", SIGHUP, false, false},
        Case{"SIGSEGV", SIGSEGV, false, false}, Case{"SIGABRT via abort()", SIGABRT, false, true},
        Case{"ignored SIGHUP", SIGHUP, true, false}}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const termios before = pty.settings();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (c.ignored_before) signal(c.signal, SIG_IGN);
      TerminalSession session(pty.slave(), pty.slave(), "", "<restored>");
      if (c.by_abort) std::abort();
      raise(c.signal);
      session.restore();
      _exit(7);  // reached only when the signal did not end the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.ignored_before) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << c.name;
    } else {
      EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, c.signal) << c.name;
      EXPECT_EQ(pty.drain(), "<restored>") << c.name;
    }
    EXPECT_TRUE(same_settings(pty.settings(), before)) << c.name;
  }
}

TEST(TerminalSession, ResizeWakesTheSelfPipe) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalSession session(-1, pty.slave(), "", "");
  ASSERT_GE(TerminalSession::resize_fd(), 0);
  TerminalSession::drain_resize_fd();
  const std::uint64_t before = TerminalSession::resize_count();
  raise(SIGWINCH);
  pollfd p{TerminalSession::resize_fd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 1000), 1);
  EXPECT_EQ(TerminalSession::resize_count(), before + 1);
  TerminalSession::drain_resize_fd();
  EXPECT_EQ(poll(&p, 1, 0), 0);
}

}  // namespace
}  // namespace varn
