#pragma once
// The 80 x 25 text screen as plain data: cells, the cursor with its pending column
// 81, rows 1-24 that scroll and row 25 that never does, and the line-fit rule. It
// knows nothing of terminals; the terminal back end mirrors it.

#include <array>
#include <cstdint>
#include <string_view>

namespace varn {

class ScreenModel {
 public:
  static constexpr int columns = 80;
  static constexpr int rows = 25;
  static constexpr int text_rows = 24;  // rows 1-24 scroll; row 25 lies outside

  ScreenModel();

  // Blanks all 25 rows; the cursor goes to row 1, column 1.
  void clear();
  // Moves the cursor; false (and nothing changes) when the cell is off the screen.
  [[nodiscard]] bool locate(int row, int column);
  // One item under the line-fit rule (console/line_fit.hpp), then character by
  // character.
  void write_item(std::string_view text);
  // One character at the cursor; at the pending column 81 the line ends first.
  void write_char(char c);
  // Column 1 of the next row; on row 24 or 25 the text area scrolls instead.
  void end_line();

  [[nodiscard]] char cell(int row, int column) const { return cells_[index(row, column)]; }
  [[nodiscard]] std::string_view row_text(int row) const {
    return {&cells_[index(row, 1)], static_cast<std::size_t>(columns)};
  }
  [[nodiscard]] int cursor_row() const { return row_; }
  // 1 to 81; 81 is the pending position after a character went into column 80.
  [[nodiscard]] int cursor_column() const { return column_; }
  [[nodiscard]] bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
  // The bar shows that an entry is in insert mode; the normal shape otherwise.
  enum class CursorShape { Normal, Bar };
  [[nodiscard]] CursorShape cursor_shape() const { return cursor_shape_; }
  void set_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }

  // Counters for the terminal mirror: how many times the text area scrolled and the
  // screen was cleared since the model was made.
  [[nodiscard]] std::uint64_t scroll_count() const { return scrolls_; }
  [[nodiscard]] std::uint64_t clear_count() const { return clears_; }

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * columns + (column - 1));
  }
  void scroll_text_area();

  static constexpr std::size_t cell_count = static_cast<std::size_t>(columns) * rows;
  std::array<char, cell_count> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = false;
  CursorShape cursor_shape_ = CursorShape::Normal;
  std::uint64_t scrolls_ = 0;
  std::uint64_t clears_ = 0;
};

}  // namespace varn
