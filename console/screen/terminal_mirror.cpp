#include "console/screen/terminal_mirror.hpp"

#include <algorithm>
#include <string>

#include "console/program_name.hpp"

namespace varn {

std::string too_small_message(int columns, int rows) {
  return std::string(program_name) + ": needs a terminal of at least " +
         std::to_string(TerminalMirror::least_columns) + "x" +
         std::to_string(TerminalMirror::least_rows) + ", this one is " + std::to_string(columns) +
         "x" + std::to_string(rows);
}

TerminalMirror::TerminalMirror(TerminalCaps caps, int columns, int rows, bool utf8)
    : caps_(std::move(caps)),
      terminal_columns_(0),
      terminal_rows_(0),
      shown_columns_(0),
      shown_rows_(0),
      utf8_(utf8) {
  resize(columns, rows);
}

void TerminalMirror::resize(int columns, int rows) {
  terminal_columns_ = std::max(columns, 1);
  terminal_rows_ = std::max(rows, 1);
  shown_columns_ = std::min(terminal_columns_, ScreenModel::columns);
  shown_rows_ = std::min(terminal_rows_, ScreenModel::rows);
  redraw_all();
}

std::string TerminalMirror::start_bytes(bool keypad) const {
  std::string out;
  if (keypad) out += caps_.keypad_transmit;
  if (margins_need_switching_off()) out += caps_.margins_off;
  return out;
}

std::string TerminalMirror::restore_bytes(bool keypad) const {
  std::string out = caps_.cursor_normal;
  if (caps_.has_cursor_shapes()) out += caps_.cursor_style_reset;
  if (margins_need_switching_off()) out += caps_.margins_on;
  if (keypad) out += caps_.keypad_local;
  return out;
}

void TerminalMirror::update(const ScreenModel& model, std::string& out) {
  if (too_small()) {
    show_notice(out);
    return;
  }
  if (full_redraw_ || !counters_seen_ || model.clear_count() != seen_clears_) {
    // A clear makes every earlier scroll of this call irrelevant: the shadow starts
    // blank and the cell comparison draws whatever the model holds now.
    out += caps_.clear_screen;
    shadow_.fill(' ');
    cursor_row_ = 1;
    cursor_column_ = 1;
    full_redraw_ = false;
  } else if (model.scroll_count() != seen_scrolls_) {
    apply_scrolls(model.scroll_count() - seen_scrolls_, out);
  }
  counters_seen_ = true;
  seen_clears_ = model.clear_count();
  seen_scrolls_ = model.scroll_count();

  draw_changed_cells(model, out);
  place_cursor(model, out);
}

void TerminalMirror::apply_scrolls(std::uint64_t count, std::string& out) {
  constexpr int text_rows = ScreenModel::text_rows;
  // With fewer than 24 rows the region does not exist on the terminal; the cell
  // comparison alone brings the rows up to date.
  if (terminal_rows_ < text_rows || caps_.scroll_region.empty()) return;
  const int lines = static_cast<int>(std::min<std::uint64_t>(count, text_rows));
  out += caps_.set_scroll_region(1, text_rows);
  out += caps_.move_to(text_rows, 1);
  for (int i = 0; i < lines; ++i) out += caps_.scroll_forward;
  out += caps_.set_scroll_region(1, terminal_rows_);
  cursor_row_ = 0;  // csr homes the cursor on most terminals

  const auto first = shadow_.begin();
  const auto region_end = first + text_rows * ScreenModel::columns;
  std::copy(first + lines * ScreenModel::columns, region_end, first);
  std::fill(region_end - lines * ScreenModel::columns, region_end, ' ');
}

bool TerminalMirror::cell_is_unsafe(int row, int column) const {
  // A terminal that wraps at once moves the cursor on as soon as its last column is
  // written; on its last row that scrolls the whole screen, row 25 included.
  return caps_.auto_margins && !caps_.delayed_wrap && !margins_need_switching_off() &&
         column == terminal_columns_ && row == terminal_rows_;
}

void TerminalMirror::draw_changed_cells(const ScreenModel& model, std::string& out) {
  // Unchanged cells this close to the next change are rewritten rather than jumped
  // over: a cursor address costs more bytes than they do.
  constexpr int short_gap = 4;
  for (int row = 1; row <= shown_rows_; ++row) {
    for (int column = 1; column <= shown_columns_; ++column) {
      const char cell = model.cell(row, column);
      if (shadow_[index(row, column)] == cell) continue;
      if (cell_is_unsafe(row, column)) continue;
      if (cursor_row_ == row && cursor_column_ < column && column - cursor_column_ <= short_gap) {
        for (int c = cursor_column_; c < column; ++c) put_cell(model.cell(row, c), out);
      } else if (cursor_row_ != row || cursor_column_ != column) {
        move_to(row, column, out);
      }
      put_cell(cell, out);
      shadow_[index(row, column)] = cell;
      // After the terminal's last column the cursor waits in its own pending state
      // (or has wrapped); only a cursor address says where it is afterwards.
      if (column == terminal_columns_) {
        cursor_row_ = 0;
      } else {
        cursor_column_ = column + 1;
      }
    }
  }
}

void TerminalMirror::place_cursor(const ScreenModel& model, std::string& out) {
  // The pending column 81 shows on column 80, as the row is full.
  const int row = std::min(model.cursor_row(), shown_rows_);
  const int column = std::min({model.cursor_column(), ScreenModel::columns, shown_columns_});
  if (cursor_row_ != row || cursor_column_ != column) move_to(row, column, out);
  const int visible = model.cursor_visible() ? 1 : 0;
  if (cursor_shown_ != visible) {
    out += visible != 0 ? caps_.cursor_normal : caps_.cursor_invisible;
    cursor_shown_ = visible;
  }
  const int shape = static_cast<int>(model.cursor_shape());
  if (shape_shown_ != shape && caps_.has_cursor_shapes()) {
    out += model.cursor_shape() == ScreenModel::CursorShape::Bar ? caps_.bar_cursor()
                                                                 : caps_.cursor_style_reset;
  }
  shape_shown_ = shape;
}

void TerminalMirror::show_notice(std::string& out) {
  if (notice_shown_) return;
  notice_shown_ = true;
  full_redraw_ = true;  // the model comes back whole once the terminal is large again
  out += caps_.clear_screen;
  if (cursor_shown_ != 0) out += caps_.cursor_invisible;
  cursor_shown_ = 0;
  // Word by word over as many rows as a narrow terminal needs; never into the last
  // column, where some terminals wrap or scroll by themselves.
  const std::string text = too_small_message(terminal_columns_, terminal_rows_);
  const auto width = static_cast<std::size_t>(std::max(terminal_columns_ - 1, 1));
  std::size_t at = 0;
  for (int row = 1; row <= terminal_rows_ && at < text.size(); ++row) {
    std::size_t length = std::min(width, text.size() - at);
    if (at + length < text.size()) {
      const std::size_t blank = text.rfind(' ', at + length);
      if (blank != std::string::npos && blank > at) length = blank - at;
    }
    out += caps_.move_to(row, 1);
    out.append(text, at, length);
    at += length;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  cursor_row_ = 0;
}

void TerminalMirror::move_to(int row, int column, std::string& out) {
  out += caps_.move_to(row, column);
  cursor_row_ = row;
  cursor_column_ = column;
}

void TerminalMirror::put_cell(char cell, std::string& out) const {
  const auto code = static_cast<unsigned char>(cell);
  // Control codes never reach the terminal as such: C0, DEL and the C1 range would
  // act instead of showing (0x9B is CSI on an 8-bit terminal).
  if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
    out += '?';
  } else if (code < 0x80 || !utf8_) {
    out += cell;
  } else {
    // Latin-1 is the first block of Unicode: two UTF-8 bytes.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace varn
