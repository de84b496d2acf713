#pragma once
// A terminal used as printer (a serial or USB-serial line) gets raw output for the
// run, and its settings are put back on every way out. Those settings are kept here,
// in fixed slots, so that a signal handler can put them back too.

#include <termios.h>

namespace varn {

// Switches the terminal fd to raw output (no output processing; speed, framing and
// input settings left alone) and keeps its settings for putting back. Returns the
// slot, or -1 with errno set when the terminal refused.
[[nodiscard]] int take_printer_line(int fd) noexcept;
// Puts the settings of the slot back and frees it (-1: nothing).
void give_back_printer_line(int slot) noexcept;
// Async-signal-safe (tcsetattr only): puts back every terminal still taken. For the
// handlers of the signals that end the process.
void restore_printer_lines() noexcept;

}  // namespace varn
