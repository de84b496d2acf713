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
#include <memory>
#include <string>
#include <vector>

#include "console/printer/printer_line_settings.hpp"
#include "tests/support/pseudo_terminal.hpp"

namespace varn {
namespace {

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The exit code of a child that must not stay stopped (-1 when it did, or when a
// signal ended it).
int exit_code_unstopped(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, WUNTRACED) != child) return -1;
  if (WIFSTOPPED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  std::vector<Case> cases = {{"SIGTERM", SIGTERM, false, false},
                             {"SIGHUP", SIGHUP, false, false},
                             {"SIGINT", SIGINT, false, false},
                             {"SIGQUIT", SIGQUIT, false, false},
                             {"SIGPIPE", SIGPIPE, false, false},
                             {"SIGUSR1", SIGUSR1, false, false},
                             {"SIGUSR2", SIGUSR2, false, false},
                             {"SIGALRM", SIGALRM, false, false},
                             {"SIGXCPU", SIGXCPU, false, false},
                             {"SIGVTALRM", SIGVTALRM, false, false},
                             {"SIGPROF", SIGPROF, false, false},
                             {"SIGPWR", SIGPWR, false, false},
                             {"SIGSTKFLT", SIGSTKFLT, false, false},
                             {"SIGIO", SIGIO, false, false},
                             {"SIGTRAP", SIGTRAP, false, false},
                             {"SIGSEGV", SIGSEGV, false, false},
                             {"SIGBUS", SIGBUS, false, false},
                             {"SIGSYS", SIGSYS, false, false},
                             {"SIGRTMIN", SIGRTMIN, false, false},
                             {"SIGRTMAX", SIGRTMAX, false, false},
                             {"SIGABRT via abort()", SIGABRT, false, true},
                             {"ignored SIGHUP", SIGHUP, true, false},
                             {"ignored SIGUSR1", SIGUSR1, true, false}};
  for (const Case& c : cases) {
    // A handler someone else put in place stays theirs (a sanitizer's for SIGBUS).
    struct sigaction present {};
    sigaction(c.signal, nullptr, &present);
    if ((present.sa_flags & SA_SIGINFO) != 0 || present.sa_handler != SIG_DFL) continue;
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

// A terminal line taken as printer gets its output processing back from an ending
// signal, as the screen's terminal does.
TEST(TerminalSession, EndingSignalPutsBackAPrinterLine) {
  Pty screen;
  Pty printer;
  ASSERT_TRUE(screen.ok() && printer.ok());
  const termios before = printer.settings();
  ASSERT_NE(before.c_oflag & OPOST, 0U);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TerminalSession session(screen.slave(), screen.slave(), "", "<restored>");
    if (take_printer_line(printer.slave()) < 0) _exit(3);
    termios raw{};
    tcgetattr(printer.slave(), &raw);
    if ((raw.c_oflag & OPOST) != 0) _exit(4);
    raise(SIGUSR1);
    _exit(7);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGUSR1);
  EXPECT_TRUE(same_settings(printer.settings(), before));
}

// With SIGXFSZ ignored a write past the file-size limit fails with EFBIG, which the
// printer reports; the process goes on. Outside a session the limit still kills.
TEST(TerminalSession, FileSizeLimitIsAWriteErrorWhileOpen) {
  for (const bool open_session : {true, false}) {
    char path[] = "/tmp/varn-session-fsize-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      const rlimit small{16, 16};
      setrlimit(RLIMIT_FSIZE, &small);
      std::unique_ptr<TerminalSession> session;
      if (open_session) session = std::make_unique<TerminalSession>(-1, -1, "", "");
      const char bytes[32] = {};
      const ssize_t first = write(file, bytes, sizeof bytes);  // cut at the limit
      const ssize_t second = write(file, bytes, sizeof bytes);
      _exit(first == 16 && second < 0 && errno == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(file);
    if (open_session) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    } else {
      EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, SIGXFSZ) << "status " << status;
    }
  }
}

// A child in a process group of its own (as a shell's job is) stops itself with
// SIGTSTP; the parent sees the terminal put back while it is stopped, and taken
// again, with a redraw due, once it is continued.
TEST(TerminalSession, StopPutsTheTerminalBackAndContinueTakesItAgain) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.settings();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setpgid(0, 0);
    TerminalSession session(pty.slave(), pty.slave(), "<start>", "<restore>");
    const std::uint64_t resizes = TerminalSession::resize_count();
    raise(SIGTSTP);
    const bool redraw_due = TerminalSession::resize_count() == resizes + 1;
    const bool raw = (pty.settings().c_lflag & ICANON) == 0;
    _exit(redraw_due && raw ? 0 : 1);  // the terminal stays raw: the parent checks it
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  EXPECT_EQ(pty.drain(), "<start><restore>");
  EXPECT_TRUE(same_settings(pty.settings(), before)) << "cooked while stopped";

  ASSERT_EQ(kill(child, SIGCONT), 0);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(pty.drain(), "<start>");
  EXPECT_EQ(pty.settings().c_lflag & ICANON, 0U) << "raw again after the continue";
}

// In a session of its own the child's process group is orphaned, and the system
// drops a stop signal there: the child goes on, so the terminal must be taken again
// at once.
TEST(TerminalSession, StopThatDoesNotHappenTakesTheTerminalAgainAtOnce) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    TerminalSession session(pty.slave(), pty.slave(), "<start>", "<restore>");
    const std::uint64_t resizes = TerminalSession::resize_count();
    raise(SIGTSTP);
    const bool redraw_due = TerminalSession::resize_count() == resizes + 1;
    const bool raw = (pty.settings().c_lflag & ICANON) == 0;
    _exit(redraw_due && raw ? 0 : 1);
  }
  EXPECT_EQ(exit_code_unstopped(child), 0);
  EXPECT_EQ(pty.drain(), "<start><restore><start>");
}

// In the background (after a stop and bg) the terminal is the shell's: a continue
// sends no set-up bytes, sets no raw mode and asks for no redraw; an ending signal
// sends only the restore bytes, and those only where a background process may
// write (no TOSTOP). A settings change from there would stop the process (SIGTTOU).
TEST(TerminalSession, InTheBackgroundTheTerminalIsLeftToTheShell) {
  struct Case {
    const char* name;
    int signal;
    bool tostop;
    std::string bytes;
  };
  for (const Case& c : {Case{"continue", SIGCONT, false, "<start>"},
                        Case{"SIGTERM", SIGTERM, false, "<start><restore>"},
                        Case{"SIGTERM with tostop", SIGTERM, true, "<start>"}}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const std::string slave_name = ttyname(pty.slave());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The pseudo-terminal becomes this session's controlling terminal; a second
      // process group takes its foreground, as a shell does, until this one ends.
      setsid();
      const int tty = open(slave_name.c_str(), O_RDWR);
      int taken[2], held[2];
      if (tty < 0 || pipe(taken) != 0 || pipe(held) != 0) _exit(2);
      TerminalSession session(tty, tty, "<start>", "<restore>");
      if (fork() == 0) {
        close(held[1]);
        signal(SIGHUP, SIG_DFL);  // not the session's: the hangup at its end is this one's
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(tty, getpgrp());
        write(taken[1], "t", 1);
        char byte = 0;
        read(held[0], &byte, 1);  // until the session's process is gone
        _exit(0);
      }
      char byte = 0;
      if (read(taken[0], &byte, 1) != 1) _exit(2);
      if (c.tostop) {
        termios t{};
        tcgetattr(tty, &t);
        t.c_lflag |= TOSTOP;
        signal(SIGTTOU, SIG_IGN);
        tcsetattr(tty, TCSANOW, &t);
        signal(SIGTTOU, SIG_DFL);
      }
      const std::uint64_t resizes = TerminalSession::resize_count();
      raise(c.signal);
      _exit(TerminalSession::resize_count() == resizes ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child) << c.name;
    if (WIFSTOPPED(status)) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << c.name << ": stopped by signal " << WSTOPSIG(status);
    } else if (c.signal == SIGCONT) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": redraw asked";
    } else {
      EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, c.signal) << c.name;
    }
    EXPECT_EQ(pty.drain(), c.bytes) << c.name;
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
