#include "console/screen/terminal_session.hpp"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/printer/printer_line_settings.hpp"

namespace varn {

// ---------------------------------------------------------------------------
// What the signal handlers need, and nothing more: signals belong to the process,
// so this is the one place with state outside the objects. A few slots let two
// sessions live at once (tests do that).

namespace {

struct RestoreSlot {
  volatile sig_atomic_t in_use = 0;
  int keyboard_fd = -1;
  bool has_termios = false;
  termios saved{};
  termios raw{};
  int screen_fd = -1;
  std::array<char, TerminalSession::max_restore_bytes> restore_bytes{};
  std::size_t restore_length = 0;
  std::array<char, TerminalSession::max_restore_bytes> start_bytes{};
  std::size_t start_length = 0;
};

constexpr int slot_count = 4;
RestoreSlot slots[slot_count];
int live_sessions = 0;

// Signals whose default action ends the process: restore first, then that action.
// The real-time signals end it too; their numbers are known only at run time.
constexpr std::array fixed_ending_signals = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGUSR1,   SIGUSR2,
    SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR,  SIGSTKFLT, SIGIO,
    SIGTRAP, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,  SIGABRT,   SIGSYS};

template <typename Action>
void for_each_ending_signal(Action action) {
  for (int s : fixed_ending_signals) action(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) action(s);
}

// What was there before ours, by signal number.
struct Installed {
  struct sigaction previous;
  bool ours;
};
std::array<Installed, NSIG> installed{};

int resize_pipe[2] = {-1, -1};
volatile sig_atomic_t resizes = 0;

// Its own, simpler than the console's: a signal handler must not wait for a
// descriptor that would block.
void write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// False only while another process group has the terminal (the shell, after a
// stop and bg): then it is the shell's to set, and a change from here would stop
// the process with SIGTTOU. A descriptor that is no controlling terminal counts
// as ours.
bool terminal_is_ours(const RestoreSlot& slot) {
  const int fd = slot.keyboard_fd >= 0 ? slot.keyboard_fd : slot.screen_fd;
  if (fd < 0) return false;
  const pid_t foreground = tcgetpgrp(fd);
  return foreground < 0 || foreground == getpgrp();
}

// The handlers' two moves, async-signal-safe: write(2) and tcsetattr(3) only.
void put_back(const RestoreSlot& slot) {
  if (slot.screen_fd >= 0)
    write_all(slot.screen_fd, slot.restore_bytes.data(), slot.restore_length);
  if (slot.has_termios) tcsetattr(slot.keyboard_fd, TCSANOW, &slot.saved);
}

void take_over(const RestoreSlot& slot) {
  if (slot.has_termios) tcsetattr(slot.keyboard_fd, TCSANOW, &slot.raw);
  if (slot.screen_fd >= 0) write_all(slot.screen_fd, slot.start_bytes.data(), slot.start_length);
}

void restore_slot(RestoreSlot& slot) {
  if (slot.in_use == 0) return;
  slot.in_use = 0;
  put_back(slot);
}

void restore_all_slots() {
  for (int i = slot_count - 1; i >= 0; --i) restore_slot(slots[i]);
}

// From the background only the restore bytes go out (a run started with &, its
// set-up bytes written from there), and only where the terminal lets a background
// process write: with TOSTOP the write, like any settings change, would stop it.
void put_back_from_background(RestoreSlot& slot) {
  slot.in_use = 0;
  termios now{};
  if (slot.screen_fd >= 0 && tcgetattr(slot.screen_fd, &now) == 0 && (now.c_lflag & TOSTOP) == 0)
    write_all(slot.screen_fd, slot.restore_bytes.data(), slot.restore_length);
}

void on_ending_signal(int signal_number) {
  const int saved_errno = errno;
  for (int i = slot_count - 1; i >= 0; --i) {
    if (slots[i].in_use == 0) continue;
    if (terminal_is_ours(slots[i])) {
      restore_slot(slots[i]);
    } else {
      put_back_from_background(slots[i]);
    }
  }
  // A terminal line used as printer is no controlling terminal: its settings go back
  // from the background too.
  restore_printer_lines();
  // SA_RESETHAND has put back the default action; the signal stays blocked until
  // this handler returns and is then delivered again. A fault re-faults anyway.
  raise(signal_number);
  errno = saved_errno;
}

void on_resize(int) {
  const int saved_errno = errno;
  resizes = resizes + 1;
  if (resize_pipe[1] >= 0) {
    const char byte = 'r';
    // A full pipe: a wake-up is pending already.
    [[maybe_unused]] const ssize_t n = ::write(resize_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

// Takes the terminal again after a stop and has the screen redrawn; in the
// background (continued with bg) it waits for the next continue in the foreground.
void take_over_all() {
  bool taken = false;
  for (RestoreSlot& slot : slots) {
    if (slot.in_use == 0 || !terminal_is_ours(slot)) continue;
    take_over(slot);
    taken = true;
  }
  if (taken) on_resize(SIGCONT);
}

// After a stop the shell may have put its own settings back (it always has after
// kill -STOP): raw mode again, and a redraw.
void on_continue(int) {
  const int saved_errno = errno;
  take_over_all();
  errno = saved_errno;
}

// A stop from outside (kill -TSTP; Ctrl+Z is an ordinary key in raw mode) leaves
// the shell a terminal as it was, then stops as the default action would.
void on_stop(int signal_number) {
  const int saved_errno = errno;
  for (RestoreSlot& slot : slots) {
    if (slot.in_use != 0 && terminal_is_ours(slot)) put_back(slot);
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction ours {};
  sigaction(signal_number, &default_action, &ours);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);  // stopped here until SIGCONT
  sigprocmask(SIG_BLOCK, &just_this, nullptr);
  sigaction(signal_number, &ours, nullptr);
  // The SIGCONT that ended the stop waits, blocked, until this handler returns, and
  // its handler takes the terminal again. Without one the process never stopped
  // (an orphaned process group ignores a stop): take it again here.
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0 || sigismember(&pending, SIGCONT) != 1 || !installed[SIGCONT].ours)
    take_over_all();
  errno = saved_errno;
}

sigset_t handled_signals() {
  sigset_t set;
  sigemptyset(&set);
  for_each_ending_signal([&](int s) { sigaddset(&set, s); });
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGWINCH);
  sigaddset(&set, SIGCONT);
  return set;
}

// Blocks the handled signals for the life of the object, so that the handlers
// never see a slot half filled in.
class SignalBlock {
 public:
  SignalBlock() {
    const sigset_t set = handled_signals();
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t old_{};
};

// Handlers go only where the action is still the default: an ignored SIGHUP
// (nohup) stays ignored, and a handler someone else installed stays theirs.
// mask: what else waits while the handler runs.
void install(int signal_number, void (*handler)(int), int flags, const sigset_t& mask) {
  Installed& entry = installed.at(static_cast<std::size_t>(signal_number));
  entry.ours = false;
  if (sigaction(signal_number, nullptr, &entry.previous) != 0) return;
  if ((entry.previous.sa_flags & SA_SIGINFO) != 0 || entry.previous.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = flags;
  entry.ours = sigaction(signal_number, &action, nullptr) == 0;
}

void install_handlers() {
  // A stack overflow leaves no stack for the SIGSEGV handler: give it its own.
  static std::array<char, 64 * 1024> alternate_stack;
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t ours{};
    ours.ss_sp = alternate_stack.data();
    ours.ss_size = alternate_stack.size();
    sigaltstack(&ours, nullptr);
  }
  if (resize_pipe[0] < 0 && pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    resize_pipe[0] = resize_pipe[1] = -1;
  }
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(restore_all_slots) == 0;

  // Ending and stopping wait for nothing else: no stop in the middle of a restore.
  const sigset_t all = handled_signals();
  sigset_t none;
  sigemptyset(&none);
  for_each_ending_signal([&](int s) {
    install(s, on_ending_signal, static_cast<int>(SA_RESETHAND | SA_ONSTACK), all);
  });
  // No SA_RESTART for the stop and the continue: a read that a stop cut short
  // (SIGTTIN in the background, the key taken by the shell) must not go on waiting
  // for a key once continued, but return to the loop that sees the redraw's wake-up.
  install(SIGTSTP, on_stop, 0, all);
  install(SIGWINCH, on_resize, SA_RESTART, none);
  install(SIGCONT, on_continue, 0, none);
  // A write past the file-size limit then fails with EFBIG, which the printer
  // reports, instead of ending the process.
  install(SIGXFSZ, SIG_IGN, 0, none);
}

void uninstall_handlers() {
  for (std::size_t s = 0; s < installed.size(); ++s) {
    Installed& entry = installed[s];
    if (entry.ours) sigaction(static_cast<int>(s), &entry.previous, nullptr);
    entry.ours = false;
  }
}

std::size_t copy_bytes(std::array<char, TerminalSession::max_restore_bytes>& to,
                       const std::string& from) {
  const std::size_t length = std::min(from.size(), to.size());
  std::memcpy(to.data(), from.data(), length);
  return length;
}

}  // namespace

// ---------------------------------------------------------------------------

TerminalSession::TerminalSession(int keyboard_fd, int screen_fd, const std::string& start_bytes,
                                 const std::string& restore_bytes) {
  const SignalBlock block;
  for (int i = 0; i < slot_count; ++i) {
    if (slots[i].in_use == 0) {
      slot_ = i;
      break;
    }
  }
  if (slot_ < 0) return;  // more sessions than slots: this one changes nothing

  RestoreSlot& slot = slots[slot_];
  slot.keyboard_fd = keyboard_fd;
  slot.has_termios = keyboard_fd >= 0 && tcgetattr(keyboard_fd, &slot.saved) == 0;
  if (slot.has_termios) {
    slot.raw = slot.saved;
    // Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+V and CR arrive as the keys they are.
    slot.raw.c_iflag &=
        ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
    slot.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    slot.raw.c_cc[VMIN] = 1;
    slot.raw.c_cc[VTIME] = 0;
    // TCSANOW: keys typed before the start stay in the type-ahead.
    slot.has_termios = tcsetattr(keyboard_fd, TCSANOW, &slot.raw) == 0;
  }
  slot.screen_fd = screen_fd;
  slot.restore_length = copy_bytes(slot.restore_bytes, restore_bytes);
  slot.start_length = copy_bytes(slot.start_bytes, start_bytes);
  slot.in_use = 1;
  if (live_sessions++ == 0) install_handlers();
  if (screen_fd >= 0) write_all(screen_fd, slot.start_bytes.data(), slot.start_length);
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore() {
  if (restored_) return;
  restored_ = true;
  if (slot_ < 0) return;
  const SignalBlock block;
  restore_slot(slots[slot_]);
  if (--live_sessions == 0) uninstall_handlers();
}

int TerminalSession::resize_fd() { return resize_pipe[0]; }

std::uint64_t TerminalSession::resize_count() { return static_cast<std::uint64_t>(resizes); }

void TerminalSession::drain_resize_fd() {
  if (resize_pipe[0] < 0) return;
  char buffer[64];
  while (::read(resize_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace varn
