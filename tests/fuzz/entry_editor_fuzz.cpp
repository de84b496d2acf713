// Fuzz target: the entry editor fed with any sequence of key texts over a screen model.
// The bytes: the row (byte 0) and column (byte 1, 81 standing for the pending column)
// where the first entry begins, a drawing switch (byte 2), then the keys: a byte 0
// and the byte after it form one two-character key (code 0 and a scan code), any
// other byte is a one-character key. Enter or a break ends an entry; the next one
// begins after a line end, as the next prompt's entry would.
// After every key:
// - the text holds at most 255 characters and the entry's cursor lies within it;
// - the screen's cursor is on the screen (rows 1 to 25, columns 1 to 81);
// - with drawing off, the screen is exactly as before;
// - with drawing on and an entry begun on row 1 to 20 (where even 255 characters
//   never scroll), the screen shows the text from where the entry began, blanks where
//   a longer text stood, every other cell as before, and the cursor on the entry's
//   cursor (after the text once the entry has ended).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/keyboard/entry_editor.hpp"
#include "console/screen/screen_model.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace varn {
namespace {

using fuzz::require;

constexpr int rows_that_never_scroll = 20;

struct Cell {
  int row;
  int column;
};

// Where position `index` of an entry begun at (row, column) stands when nothing
// scrolls; column 81 is the pending column, whose next cell opens the next row.
Cell cell_of(int row, int column, std::size_t index) {
  const auto linear =
      static_cast<std::size_t>((row - 1) * ScreenModel::columns + (column - 1)) + index;
  return {static_cast<int>(linear / ScreenModel::columns) + 1,
          static_cast<int>(linear % ScreenModel::columns) + 1};
}

class EntryRun {
 public:
  EntryRun(ScreenModel& screen, EntryEditor::Drawing drawing, std::string_view input)
      : screen_(screen),
        drawing_(drawing),
        input_(input),
        before_(screen),
        start_row_(screen.cursor_row()),
        start_column_(screen.cursor_column()),
        editor_(screen, drawing) {}

  EntryEditor::Outcome key(std::string_view key) {
    const EntryEditor::Outcome outcome = editor_.handle_key(key);
    (void)editor_.take_bell();
    const EntryLine& line = editor_.line();
    require(line.text.size() <= EntryEditor::longest_text, "at most 255 characters", input_);
    require(line.cursor <= line.text.size(), "the cursor within the text", input_);
    require(editor_.text() == line.text, "text() is the entry's text", input_);
    require(screen_.cursor_row() >= 1 && screen_.cursor_row() <= ScreenModel::rows &&
                screen_.cursor_column() >= 1 && screen_.cursor_column() <= ScreenModel::columns + 1,
            "the screen's cursor on the screen", input_);
    if (line.text.size() > longest_) longest_ = line.text.size();
    if (drawing_ == EntryEditor::Drawing::Off) {
      check_unchanged();
    } else if (start_row_ <= rows_that_never_scroll) {
      check_drawn(outcome);
    }
    return outcome;
  }

 private:
  void check_unchanged() const {
    for (int row = 1; row <= ScreenModel::rows; ++row) {
      require(screen_.row_text(row) == before_.row_text(row), "drawing off: no cell changes",
              input_);
    }
    require(screen_.cursor_row() == before_.cursor_row() &&
                screen_.cursor_column() == before_.cursor_column(),
            "drawing off: the cursor stays", input_);
  }

  void check_drawn(EntryEditor::Outcome outcome) const {
    require(screen_.scroll_count() == before_.scroll_count(), "no scroll from rows 1 to 20",
            input_);
    const std::string_view text = editor_.text();
    ScreenModel expected = before_;
    for (std::size_t i = 0; i < longest_; ++i) {
      const Cell cell = cell_of(start_row_, start_column_, i);
      (void)expected.locate(cell.row, cell.column);
      expected.write_char(i < text.size() ? text[i] : ' ');
    }
    for (int row = 1; row <= ScreenModel::rows; ++row) {
      require(screen_.row_text(row) == expected.row_text(row),
              "the screen shows the text where the entry began", input_);
    }
    // Inside the text the cursor is on its position's cell; at the end of a text
    // it is where writing the text left it, as after the entry.
    Cell cursor{};
    const bool inside_text = editor_.line().cursor < text.size();
    if (outcome == EntryEditor::Outcome::Continue && (inside_text || text.empty())) {
      cursor = cell_of(start_row_, start_column_, editor_.line().cursor);
    } else if (text.empty()) {
      cursor = {start_row_, start_column_};
    } else {
      const Cell last = cell_of(start_row_, start_column_, text.size() - 1);
      cursor = {last.row, last.column + 1};  // column 81 after a character in column 80
    }
    require(screen_.cursor_row() == cursor.row && screen_.cursor_column() == cursor.column,
            "the cursor where the entry puts it", input_);
  }

  ScreenModel& screen_;
  EntryEditor::Drawing drawing_;
  std::string_view input_;
  ScreenModel before_;
  int start_row_;
  int start_column_;
  std::size_t longest_ = 0;  // the longest text so far: its cells belong to the entry
  EntryEditor editor_;
};

// Every cell holds a mark, so that a cell the editor writes by mistake shows.
void fill(ScreenModel& screen) {
  for (int row = 1; row <= ScreenModel::rows; ++row) {
    (void)screen.locate(row, 1);
    for (int column = 1; column <= ScreenModel::columns; ++column) {
      screen.write_char(static_cast<char>('a' + (row + column) % 26));
    }
  }
}

}  // namespace
}  // namespace varn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varn;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (size < 3) return 0;
  ScreenModel screen;
  fill(screen);
  const int row = 1 + data[0] % ScreenModel::rows;
  const int column = 1 + data[1] % (ScreenModel::columns + 1);
  if (column > ScreenModel::columns) {
    (void)screen.locate(row, ScreenModel::columns);
    screen.write_char('>');  // the pending column 81
  } else {
    (void)screen.locate(row, column);
  }
  const auto drawing = (data[2] & 1) != 0 ? EntryEditor::Drawing::Off : EntryEditor::Drawing::On;

  std::size_t i = 3;
  while (i < size) {
    EntryRun entry(screen, drawing, input);
    EntryEditor::Outcome outcome = EntryEditor::Outcome::Continue;
    while (i < size && outcome == EntryEditor::Outcome::Continue) {
      const std::size_t length = data[i] == 0 && i + 1 < size ? 2 : 1;
      outcome = entry.key(input.substr(i, length));
      i += length;
    }
    screen.end_line();  // the line end after an entry
  }
  return 0;
}
