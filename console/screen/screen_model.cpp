/*
 * Keeps the screen as one row-by-row character array plus a cursor. Items go through write_char,
 * and end_line either moves down or scrolls.
 */
#include "console/screen/screen_model.hpp"

#include <algorithm>
#include <cstddef>

#include "console/line_fit.hpp"

namespace varn {

ScreenModel::ScreenModel() { cells_.fill(' '); }

void ScreenModel::clear() {
  cells_.fill(' ');
  row_ = 1;
  column_ = 1;
  ++clears_;
}

bool ScreenModel::locate(int row, int column) {
  if (row < 1 || row > rows || column < 1 || column > columns) return false;
  row_ = row;
  column_ = column;
  return true;
}

void ScreenModel::write_item(std::string_view text) {
  if (item_starts_new_line(static_cast<std::size_t>(column_ - 1), text.size(), columns)) end_line();
  for (char c : text) write_char(c);
}

void ScreenModel::write_char(char c) {
  // The wrap waits for the next character, so filling column 80 of row 24 does not scroll yet.
  if (column_ > columns) end_line();
  cells_[index(row_, column_)] = c;
  ++column_;
}

void ScreenModel::end_line() {
  column_ = 1;
  if (row_ < text_rows) {
    ++row_;
    return;
  }
  // From row 25 the cursor goes back to row 24; only locate reaches row 25.
  scroll_text_area();
  row_ = text_rows;
}

void ScreenModel::scroll_text_area() {
  const auto first = cells_.begin();
  // Cells 80 to 1919 move to 0 to 1839; the overlap is fine, as the copy runs forward to lower
  // cells.
  std::copy(first + columns, first + text_rows * columns, first);
  std::fill(first + (text_rows - 1) * columns, first + text_rows * columns, ' ');
  ++scrolls_;
}

}  // namespace varn
