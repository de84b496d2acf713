#pragma once
// The single owner of the terminal's state for the run: the keyboard's raw mode
// (no echo, no line buffering, no signal keys, so Ctrl+C arrives as a key, no flow
// control keys), and the screen's set-up bytes (keypad transmit, margins). It puts
// everything back on every way out: restore() or the destructor on a normal end,
// a failure report or a break end; an async-signal-safe restore on every signal
// whose default action ends the process (SIGTERM, SIGHUP, SIGINT, SIGUSR1, the
// crash signals, the real-time signals, ...), which then takes that action; and an
// exit hook for a process that ends through exit().
//
// A stop from outside (SIGTSTP) puts the terminal back before the process stops;
// SIGCONT takes it again (raw mode, set-up bytes) and wakes the resize pipe so that
// the screen is redrawn. While another process group has the terminal (the shell,
// after a stop and bg) the handlers leave its settings alone. SIGXFSZ is ignored
// for the run, so that a write past the file-size limit fails with EFBIG and is
// reported like any other write error.

#include <cstdint>
#include <string>

namespace varn {

class TerminalSession {
 public:
  // keyboard_fd: the terminal the keys come from, put into raw mode (-1: none).
  // screen_fd: the terminal that shows the screen (-1: none); start_bytes are
  // written to it now and restore_bytes on the way out.
  TerminalSession(int keyboard_fd, int screen_fd, const std::string& start_bytes,
                  const std::string& restore_bytes);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Puts back what the constructor changed; later calls do nothing.
  void restore();

  // A descriptor that becomes readable when the terminal has been resized (the
  // read end of the resize handler's self-pipe), and the count of resizes so far.
  // The handler does nothing else: whoever waits redraws.
  [[nodiscard]] static int resize_fd();
  [[nodiscard]] static std::uint64_t resize_count();
  // Empties the self-pipe after a wake-up.
  static void drain_resize_fd();

  // The restore bytes can be at most this long (they live in a fixed buffer that
  // the signal handlers read).
  static constexpr std::size_t max_restore_bytes = 256;

 private:
  int slot_ = -1;
  bool restored_ = false;
};

}  // namespace varn
