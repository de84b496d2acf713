#pragma once
// The console as the calculator sees it: the 80 x 25 screen, the keyboard, the
// bell, and standard input and output when they are not the console.
//
// Where things go:
// - Texts always go onto the screen model. When standard output is not the
//   terminal they also go to it as a stream (CR LF line ends, line-fit counted
//   from the last line end); clear_screen and locate act on the screen only.
// - The terminal that shows the model: standard output when it is a terminal;
//   else, when the keys come from a terminal (a transcript, `varn > log`), that
//   terminal, so the dialogue shows there as usual. With both standard streams
//   redirected the run is a filter: the screen is the model alone, no terminal is
//   opened, measured, cleared or rung.
// - Standard input the console: keys decoded from the terminal. Otherwise bytes,
//   each the key of its code: a regular file is read in blocks and its offset put
//   back to just after the last byte used when the run ends; a pipe byte by byte.
// - The bell: the terminal only, never into redirected output.
//
// When output leaves: what the calls write collects and goes out, one write per
// destination, before the console waits for a key or pauses, on flush() and at
// the end. A write error on standard output ends the run at once: the flush raises
// a Quiet RunFailure whose detail names the error, output_lost() is true from then
// on, and nothing more goes to standard output.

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
#include "console/screen/terminal_caps.hpp"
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
  std::optional<TerminalCaps> caps;           // its entry's escapes, if read already
  int screen_columns = ScreenModel::columns;  // the size of that terminal
  int screen_rows = ScreenModel::rows;
  bool utf8 = true;  // that terminal takes UTF-8
};

// At start-up the terminal cannot show the screen; nothing has been touched, no byte
// written to it. what() is the line for standard error.
class TerminalRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// ... for it is too small.
class TerminalTooSmall : public TerminalRefused {
 public:
  using TerminalRefused::TerminalRefused;
};

class Console {
 public:
  // The smallest terminal the screen fits on: all 80 columns and the 24 rows of
  // the text area (row 25 shows where the terminal has it).
  static constexpr int least_columns = TerminalMirror::least_columns;
  static constexpr int least_rows = TerminalMirror::least_rows;

  // Over the given descriptors; the terminal's settings are left as they are.
  explicit Console(ConsoleStreams streams);
  // Over standard input and output, as the program runs. First puts /dev/null
  // onto any of descriptors 0, 1 and 2 that is closed, so that nothing the program
  // opens takes their numbers (read-only: a closed output fails its first write, a
  // closed input is at its end). Then finds out what the streams are, opens the
  // keyboard's terminal for a transcript, and takes the terminal into the session
  // (raw keyboard, restore on every way out). Throws TerminalTooSmall, or
  // TerminalRefused for a terminal that cannot place its cursor (TERM=dumb), before
  // touching the screen; a run with no terminal to draw on (a filter) is not refused.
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

  // ---- For the run frame ----
  // Sends what the calls have written: before the printer is written to, and at
  // the end. Raises the Quiet failure of a lost standard output.
  void flush(CallSite where = CallSite::current());
  // Standard output failed a write; the run is to end with status 1.
  [[nodiscard]] bool output_lost() const { return output_error_ != 0; }

  // Characters at the cursor without the line-fit rule (the failure report).
  void write_text(std::string_view text);
  void end_line();
  // A terminal that shows the screen gets its cursor to the start of a row of its
  // own, unless it is there already; standard output gets nothing.
  void start_fresh_row();
  // Standard input and standard output are both the console.
  [[nodiscard]] bool interactive() const;
  void discard_typeahead();
  // A short stop before the last key wait, so that a key still held is not taken.
  void pause_a_moment();
  // Sends what is left (a write error is only recorded), puts standard input's
  // offset back to the first byte not used and the terminal as it was. Also done
  // by the destructor.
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
  // Writes what is collected; a standard output error is only recorded.
  void send();
  void raise_if_output_lost(CallSite where) const;
  // Sends what is collected before a wait for a key. With the keys from the
  // terminal and the window too small for the screen, the terminal shows the
  // notice, and no key is taken until the window is large again or a Ctrl+C is
  // typed (the keys typed meanwhile wait, in order).
  void flush_before_wait(CallSite where);
  // The window is too small, or has changed size since it was last looked at.
  [[nodiscard]] bool screen_may_be_too_small() const;

  ConsoleStreams streams_;
  ScreenModel screen_;
  std::optional<TerminalMirror> terminal_;  // present when a terminal shows the screen
  std::optional<Keyboard> keyboard_;
  RedirectedOutput redirected_;
  std::string screen_bytes_;
  std::unique_ptr<TerminalSession> session_;
  int owned_fd_ = -1;  // the keyboard's terminal, when opened here for a transcript
  std::uint64_t resizes_seen_ = 0;
  int output_error_ = 0;  // errno of the first failed write to standard output
};

}  // namespace varn
