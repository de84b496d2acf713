/*
 * Applies one key text at a time to a single line of text and redraws only the range it touched.
 * handle_key sends single characters to handle_character and scan codes to handle_scan_code, and
 * both work on the text, cursor and insert flag in line_. Edits report their range through
 * changed, and show uses it up at the end of each key, drawing first and placing the cursor last.
 * A refused key sets bell_, which stays set until take_bell reads it.
 */
#include "console/keyboard/entry_editor.hpp"

#include <algorithm>
#include <utility>

#include "console/keyboard/key_text.hpp"

namespace varn {
namespace {

bool is_word_character(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and fail the range tests below.
  const auto b = static_cast<unsigned char>(c);
  if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
  // Latin-1 letters: 0xC0 to 0xFF but for the multiplication and division signs.
  return b >= 0xc0 && b != 0xd7 && b != 0xf7;
}

}  // namespace

EntryEditor::EntryEditor(ScreenModel& screen, Drawing drawing)
    : screen_(screen), drawing_(drawing), placement_(screen) {}

EntryEditor::Outcome EntryEditor::handle_key(std::string_view key) {
  Outcome outcome = Outcome::Continue;
  if (key.size() == 1) {
    outcome = handle_character(static_cast<unsigned char>(key[0]));
  } else if (key == ctrl_break_key) {
    // Tested before the scan codes, because scan_code_of also accepts code 0, 0 and the key would
    // then only sound the bell.
    outcome = Outcome::Break;
  } else if (scan_code_of(key)) {
    handle_scan_code(key);
  }
  show(outcome);
  return outcome;
}

bool EntryEditor::take_bell() { return std::exchange(bell_, false); }

EntryEditor::Outcome EntryEditor::handle_character(unsigned char code) {
  switch (code) {
    case ctrl_c_char:
      return Outcome::Break;
    case enter_char:
      line_.insert = false;
      return Outcome::Done;
    case backspace_char:
      backspace();
      break;
    case tab_char:
      tab();
      break;
    case escape_char:
      line_.insert = false;
      line_.cursor = 0;
      clear_from(0);
      break;
    default:
      if (code >= 0x20) type(static_cast<char>(code));
      break;
  }
  return Outcome::Continue;
}

void EntryEditor::handle_scan_code(std::string_view key) {
  const std::string& text = line_.text;
  std::size_t i = line_.cursor;
  // Dereferencing is valid because handle_key calls this only after scan_code_of has given a
  // value.
  switch (*scan_code_of(key)) {
    case ScanCode::Left:
      move_to(i > 0 ? i - 1 : 0);
      break;
    case ScanCode::Right:
      if (i < text.size()) {
        move_to(i + 1);
      } else {
        line_.insert = false;
        type(' ');
      }
      break;
    case ScanCode::Home:
      move_to(0);
      break;
    case ScanCode::End:
      move_to(text.size());
      break;
    // Skips separators, then the word before them: in "ab cd" the cursor goes from 5 to 3, and
    // from there to 0.
    case ScanCode::CtrlLeft:
      while (i > 0 && !is_word_character(text[i - 1])) --i;
      while (i > 0 && is_word_character(text[i - 1])) --i;
      move_to(i);
      break;
    case ScanCode::CtrlRight:
      while (i < text.size() && is_word_character(text[i])) ++i;
      while (i < text.size() && !is_word_character(text[i])) ++i;
      move_to(i);
      break;
    case ScanCode::CtrlEnd:
      line_.insert = false;
      clear_from(i);
      break;
    case ScanCode::Insert:
      line_.insert = !line_.insert;
      break;
    case ScanCode::Delete:
      delete_at_cursor();
      break;
    default:
      bell_ = true;
      break;
  }
}

bool EntryEditor::type(char c) {
  std::string& text = line_.text;
  if (line_.insert || line_.cursor == text.size()) {
    if (text.size() >= longest_text) {
      bell_ = true;
      return false;
    }
    text.insert(line_.cursor, 1, c);
    // Inserting shifts the whole tail, so the range runs to the new end; overwriting touches one
    // position.
    changed(line_.cursor, text.size());
  } else {
    text[line_.cursor] = c;
    changed(line_.cursor, line_.cursor + 1);
  }
  ++line_.cursor;
  return true;
}

void EntryEditor::backspace() {
  if (line_.cursor > 0) {
    --line_.cursor;
  } else if (line_.text.empty()) {
    return;
  }
  // At position 0 of a text that isn't empty, this removes the character under the cursor.
  delete_at_cursor();
}

void EntryEditor::delete_at_cursor() {
  if (line_.cursor >= line_.text.size()) return;
  // Recorded before the erase, while the size still counts the last position. Deleting at 1 in
  // "abc" marks 1 to 3, so position 2 is redrawn as a blank.
  changed(line_.cursor, line_.text.size());
  line_.text.erase(line_.cursor, 1);
}

void EntryEditor::move_to(std::size_t index) {
  line_.insert = false;
  line_.cursor = index;
}

void EntryEditor::clear_from(std::size_t index) {
  if (index >= line_.text.size()) return;
  changed(index, line_.text.size());
  line_.text.resize(index);
}

void EntryEditor::tab() {
  // From cursor 10 this gives 6 blanks, up to 16; on a stop it gives a full 8. In overwrite mode
  // they replace existing characters.
  const std::size_t blanks = tab_distance - line_.cursor % tab_distance;
  for (std::size_t n = 0; n < blanks; ++n) {
    if (!type(' ')) break;
  }
}

void EntryEditor::changed(std::size_t from, std::size_t to) {
  // Equal bounds mean nothing is pending; merging with the idle 0, 0 would stretch every range
  // back to position 0.
  if (dirty_from_ == dirty_to_) {
    dirty_from_ = from;
    dirty_to_ = to;
    return;
  }
  dirty_from_ = std::min(dirty_from_, from);
  dirty_to_ = std::max(dirty_to_, to);
}

void EntryEditor::show(Outcome outcome) {
  const std::size_t from = std::exchange(dirty_from_, 0);
  const std::size_t to = std::exchange(dirty_to_, 0);
  if (drawing_ == Drawing::Off) return;
  if (from < to) placement_.draw(screen_, line_.text, from, to);
  // At the end of a text the cursor stands where writing it left it: after a
  // character in column 80, on that column (the pending position), on every row.
  const bool inside_text = line_.cursor < line_.text.size() || line_.text.empty();
  // Drawing moves the cursor and may scroll, so the cursor is placed afterwards, even when no text
  // changed.
  if (outcome == Outcome::Continue && inside_text) {
    placement_.place_cursor(screen_, line_.cursor);
  } else {
    placement_.place_after(screen_, line_.text.size());
  }
}

}  // namespace varn
