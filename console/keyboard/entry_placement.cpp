#include "console/keyboard/entry_placement.hpp"

namespace varn {
namespace {

constexpr auto row_width = static_cast<std::uint64_t>(ScreenModel::columns);

// One scroll of the text area, the way a line end on row 24 brings it about.
void scroll_text_area(ScreenModel& screen) {
  [[maybe_unused]] const bool placed = screen.locate(ScreenModel::text_rows, 1);
  screen.end_line();
}

void move_to(ScreenModel& screen, int row, int column) {
  [[maybe_unused]] const bool placed = screen.locate(row, column);
}

}  // namespace

EntryPlacement::EntryPlacement(const ScreenModel& screen)
    : start_row_(screen.cursor_row()), start_column_(screen.cursor_column()) {
  const std::uint64_t scrolls = screen.scroll_count();
  if (start_row_ > ScreenModel::text_rows) {
    on_bottom_row_ = static_cast<std::size_t>(ScreenModel::columns + 1 - start_column_);
    // Row 24 after the one scroll that the first line end on row 25 makes.
    area_start_ = (static_cast<std::uint64_t>(ScreenModel::text_rows) + scrolls) * row_width;
  } else {
    area_start_ = (static_cast<std::uint64_t>(start_row_ - 1) + scrolls) * row_width +
                  static_cast<std::uint64_t>(start_column_ - 1);
  }
}

EntryPlacement::Cell EntryPlacement::cell_of(std::size_t index, std::uint64_t scrolls) const {
  if (index < on_bottom_row_) return {ScreenModel::rows, start_column_ + static_cast<int>(index)};
  const std::uint64_t cell = area_start_ + (index - on_bottom_row_);
  const auto row =
      static_cast<std::int64_t>(cell / row_width) - static_cast<std::int64_t>(scrolls) + 1;
  return {static_cast<int>(row), static_cast<int>(cell % row_width) + 1};
}

void EntryPlacement::draw(ScreenModel& screen, std::string_view text, std::size_t from,
                          std::size_t to) const {
  for (std::size_t i = from; i < to; ++i) {
    Cell cell = cell_of(i, screen.scroll_count());
    if (cell.row < 1) continue;  // scrolled off the top
    while (i >= on_bottom_row_ && cell.row > ScreenModel::text_rows) {
      scroll_text_area(screen);
      cell = cell_of(i, screen.scroll_count());
    }
    move_to(screen, cell.row, cell.column);
    screen.write_char(i < text.size() ? text[i] : ' ');
  }
}

void EntryPlacement::place_cursor(ScreenModel& screen, std::size_t index) const {
  const Cell cell = cell_of(index, screen.scroll_count());
  const bool past_bottom_row = index >= on_bottom_row_;
  if (past_bottom_row && cell.row > ScreenModel::text_rows) {
    place_pending(screen, index);
  } else if (past_bottom_row && cell.row < 1) {
    move_to(screen, 1, 1);  // a text of 255 characters never reaches this far
  } else {
    move_to(screen, cell.row, cell.column);
  }
}

void EntryPlacement::place_after(ScreenModel& screen, std::size_t length) const {
  const Cell cell = cell_of(length, screen.scroll_count());
  const bool follows_a_cell = length > 0 || start_column_ > ScreenModel::columns;
  if (cell.column == 1 && follows_a_cell) {
    place_pending(screen, length);
  } else {
    place_cursor(screen, length);
  }
}

void EntryPlacement::place_pending(ScreenModel& screen, std::size_t index) const {
  int row = 0;
  if (index > 0) {
    row = cell_of(index - 1, screen.scroll_count()).row;
  } else if (start_row_ > ScreenModel::text_rows) {
    row = ScreenModel::rows;
  } else {
    // An entry begun at the pending column: the cell before it is column 80 of
    // the row it began on, wherever scrolling has moved that row since.
    row = cell_of(0, screen.scroll_count()).row - 1;
  }
  if (row < 1) {
    move_to(screen, 1, 1);
    return;
  }
  // The model reaches column 81 only by writing into column 80; the cell keeps
  // the character it already holds.
  move_to(screen, row, ScreenModel::columns);
  screen.write_char(screen.cell(row, ScreenModel::columns));
}

}  // namespace varn
