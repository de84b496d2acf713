#pragma once
// The console as the calculator sees it: the 80 x 25 screen, the keyboard, the
// bell, and standard input and output when they are not the console. Every call
// leaves its output visible: one write per destination, nothing held back.
//
// Where things go:
// - Standard output the console: texts go onto the screen model, which the
//   terminal mirrors. Otherwise they go to standard output as a stream (CR LF line
//   ends, line-fit counted from the last line end), and clear_screen and locate act
//   on the screen only. The screen is then the controlling terminal (/dev/tty) if
//   there is one, else it exists only as the model.
// - Standard input the console: keys decoded from the terminal. Otherwise bytes,
//   one at a time, each the key of its code.
// - The bell: the terminal only, never into redirected output.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/keyboard/key_text.hpp"
#include "console/keyboard/keyboard.hpp"
#include "console/printer/printer_channel.hpp"
#include "console/run_failure.hpp"
#include "console/screen/redirected_output.hpp"
#include "console/screen/screen_model.hpp"
#include "console/screen/terminal_mirror.hpp"
#include "console/screen/terminal_session.hpp"

namespace varn {

// The descriptors a console works on, and what they are. Tests build one over pipes;
// Console::open_standard() builds it from the process's own streams.
struct ConsoleStreams {
  int input_fd = 0;
  bool input_is_keyboard = false;  // input_fd is the terminal: decode key sequences
  int output_fd = 1;
  bool output_is_screen = true;               // texts onto the screen, not into output_fd
  int screen_fd = -1;                         // the terminal that shows the screen; -1: model only
  std::string term;                           // terminal type, for its key strings and escapes
  int screen_columns = ScreenModel::columns;  // the size of that terminal
  int screen_rows = ScreenModel::rows;
  bool utf8 = true;  // that terminal takes UTF-8
};

// At start-up the terminal is too small for the screen; nothing has been touched.
class TerminalTooSmall : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Console {
 public:
  // The smallest terminal the screen fits on: all 80 columns and the 24 rows of
  // the text area (row 25 shows where the terminal has it).
  static constexpr int least_columns = 80;
  static constexpr int least_rows = 24;

  // Over the given descriptors; the terminal's settings are left as they are.
  explicit Console(ConsoleStreams streams);
  // Over standard input and output, as the program runs: finds out what they are,
  // opens /dev/tty when standard output is not the terminal, and takes the
  // terminal into the session (raw keyboard, restore on every way out). Throws
  // TerminalTooSmall, with a one-line message of the size needed, before
  // touching the screen.
  [[nodiscard]] static std::unique_ptr<Console> open_standard();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Screen output ----
  void clear_screen();
  // Rows 1-25, columns 1-80; anything else fails with "Illegal function call" and
  // nothing moves.
  void locate(int row, int column, CallSite where = CallSite::current());
  // One item at the cursor (line-fit rule), then a line end if asked.
  void print_text(std::string_view text, bool end_line = false);
  // The number format and one blank, as one item.
  void print_number(double value, bool end_line = false);
  // Duration in clock ticks of 1/18.2 s. Checks its arguments as a tone would
  // need; the tone is the terminal bell. Returns at once.
  void beep(int frequency, float duration_ticks, CallSite where = CallSite::current());

  // ---- Keyboard input ----
  // The prompt, "? ", one entry edited in place, until the entry is a number.
  // Ctrl+C raises a Break; the end of redirected input "Input past end of file".
  double input_number(std::string_view prompt, CallSite where = CallSite::current());
  // Blocks until a key; Ctrl+Break is dropped. The end of redirected input raises
  // a Quiet failure.
  KeyText wait_key(CallSite where = CallSite::current());
  // The next key, or "" at once when there is none; Ctrl+Break is dropped.
  KeyText poll_key();
  // The printer channel's waiter: until printer_fd is writable, at most for the
  // timeout, with the keyboard still read; Ctrl+C is a Break, other keys typed
  // meanwhile are dropped (the report does not read the keyboard).
  PrinterWait wait_for_printer(int printer_fd, std::chrono::milliseconds timeout);

  // ---- For the run frame's end sequences ----
  // Characters at the cursor without the line-fit rule (the failure report).
  void write_text(std::string_view text);
  void end_line();
  // Standard input and standard output are both the console.
  [[nodiscard]] bool interactive() const;
  void discard_typeahead();
  // A short stop before the last key wait, so that a key still held is not taken.
  void pause_a_moment();
  // Puts the terminal back as it was (also done by the destructor).
  void restore();

  [[nodiscard]] const ScreenModel& screen() const { return screen_; }

 private:
  void start_session(int keyboard_fd);
  std::string read_entry(CallSite where);
  // Into the screen model or the redirected stream, without flushing.
  void put_item(std::string_view text);
  void put_text(std::string_view text);
  void put_line_end();
  void ring_bell();
  void follow_resize();
  void flush();

  ConsoleStreams streams_;
  ScreenModel screen_;
  std::optional<TerminalMirror> terminal_;  // present when a terminal shows the screen
  std::optional<Keyboard> keyboard_;
  RedirectedOutput redirected_;
  std::string screen_bytes_;
  std::unique_ptr<TerminalSession> session_;
  int owned_fd_ = -1;  // /dev/tty, when opened here
  std::uint64_t resizes_seen_ = 0;
};

}  // namespace varn
