#pragma once
// The terminal mirror: keeps a shadow of what the terminal shows and turns the
// screen model's changes into the bytes that bring the terminal up to date: the
// model's new scrolls through the scroll region first, then only the cells that
// differ, then the cursor. It only produces bytes; the caller writes them in one go.
// A terminal smaller than 80 x 24 shows none of the model, only a notice of the
// size needed; once it is large enough again the whole model comes back.

#include <array>
#include <cstdint>
#include <string>

#include "console/screen/screen_model.hpp"
#include "console/screen/terminal_caps.hpp"

namespace varn {

// "varn: needs a terminal of at least 80x24, this one is 70x20": the one line that
// says so, at start-up on standard error and during the run on the terminal.
[[nodiscard]] std::string too_small_message(int columns, int rows);

class TerminalMirror {
 public:
  // The smallest terminal that shows the whole screen: all 80 columns and the 24
  // rows of the text area (row 25 shows where the terminal has it).
  static constexpr int least_columns = ScreenModel::columns;
  static constexpr int least_rows = ScreenModel::text_rows;

  // columns and rows: the terminal's size. The model is drawn from its top left;
  // row 25 shows only on a terminal of 25 rows or more.
  TerminalMirror(TerminalCaps caps, int columns, int rows, bool utf8);

  // A new terminal size (after a resize): the next update redraws everything.
  void resize(int columns, int rows);
  // Forget what the terminal shows: the next update clears it and draws the model.
  void redraw_all() {
    full_redraw_ = true;
    cursor_shown_ = -1;  // after a stop or a resize the terminal may have shown it again
    shape_shown_ = -1;
    notice_shown_ = false;
  }
  // The terminal is smaller than the screen: updates show the notice only.
  [[nodiscard]] bool too_small() const {
    return terminal_columns_ < least_columns || terminal_rows_ < least_rows;
  }

  // Appends to out the bytes that make the terminal show the model.
  void update(const ScreenModel& model, std::string& out);

  // Set-up at the start of the run and its undoing, in reverse order, at the end.
  // keypad: the keyboard is this terminal, so keypad transmit mode is wanted.
  [[nodiscard]] std::string start_bytes(bool keypad) const;
  [[nodiscard]] std::string restore_bytes(bool keypad) const;
  [[nodiscard]] const std::string& bell() const { return caps_.bell; }

  [[nodiscard]] int shown_columns() const { return shown_columns_; }
  [[nodiscard]] int shown_rows() const { return shown_rows_; }

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * ScreenModel::columns + (column - 1));
  }
  [[nodiscard]] bool margins_need_switching_off() const {
    return caps_.auto_margins && !caps_.delayed_wrap && !caps_.margins_off.empty();
  }
  // True for the one cell whose write would scroll the terminal by itself.
  [[nodiscard]] bool cell_is_unsafe(int row, int column) const;
  void apply_scrolls(std::uint64_t count, std::string& out);
  void draw_changed_cells(const ScreenModel& model, std::string& out);
  void place_cursor(const ScreenModel& model, std::string& out);
  void move_to(int row, int column, std::string& out);
  void put_cell(char cell, std::string& out) const;
  void show_notice(std::string& out);

  TerminalCaps caps_;
  int terminal_columns_;
  int terminal_rows_;
  int shown_columns_;
  int shown_rows_;
  bool utf8_;

  std::array<char, static_cast<std::size_t>(ScreenModel::columns* ScreenModel::rows)> shadow_{};
  bool full_redraw_ = true;
  std::uint64_t seen_scrolls_ = 0;
  std::uint64_t seen_clears_ = 0;
  bool counters_seen_ = false;
  int cursor_row_ = 0;  // where the terminal's cursor is; 0 when not known
  int cursor_column_ = 0;
  int cursor_shown_ = -1;  // -1 not known, 0 hidden, 1 visible
  int shape_shown_ = -1;   // -1 not known, else the ScreenModel::CursorShape shown
  bool notice_shown_ = false;
};

}  // namespace varn
