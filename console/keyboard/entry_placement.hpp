#pragma once
// Where each position of an entry stands on the screen model. The entry is laid out
// as if written character by character from where it began: it wraps at row ends,
// and when it runs past row 24 the text area scrolls, as all output does. The start
// is followed through those scrolls by the model's scroll count.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/screen/screen_model.hpp"

namespace varn {

class EntryPlacement {
 public:
  // The entry begins at the screen's cursor; at the pending column 81 its first
  // character goes to the start of the next row.
  explicit EntryPlacement(const ScreenModel& screen);

  // Writes the cells of positions `from` to `to` (exclusive): the characters of
  // `text`, blanks past its end (where a longer text stood). Scrolls the text area
  // first when a position lies below row 24.
  void draw(ScreenModel& screen, std::string_view text, std::size_t from, std::size_t to) const;
  // The cursor onto the cell of position `index`. A cell below row 24 (the end of a
  // text that fills row 24) is not scrolled into view: the cursor takes the pending
  // column 81 of row 24 instead, as after writing the last character.
  void place_cursor(ScreenModel& screen, std::size_t index) const;
  // The cursor right after the last of `length` characters, exactly as writing
  // them would leave it: at the pending column 81 after a character in column 80.
  void place_after(ScreenModel& screen, std::size_t length) const;

 private:
  struct Cell {
    int row;  // below 1: scrolled off the top; above 24: not yet scrolled into view
    int column;
  };
  [[nodiscard]] Cell cell_of(std::size_t index, std::uint64_t scrolls) const;
  // The pending column 81 after the cell before position `index`.
  void place_pending(ScreenModel& screen, std::size_t index) const;

  int start_row_;
  int start_column_;  // 1 to 81
  // An entry begun on row 25 has its first characters there (that row never
  // scrolls); the rest continues on row 24 once the text area has scrolled.
  std::size_t on_bottom_row_ = 0;
  // The cell of the first character in the text area, counted across rows from
  // the top of the text area as it stood before any scroll the model counts.
  std::uint64_t area_start_ = 0;
};

}  // namespace varn
