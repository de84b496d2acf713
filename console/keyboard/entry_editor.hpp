#pragma once
// The entry editor: one entry line typed and edited in place on the screen, key by
// key. It is pure: the keyboard hands it key texts, it changes the entry and the
// screen model, and says when the entry is done or broken off and when the bell is
// to sound.
//
// Choices the key table leaves open:
// - Keys without a character that have no use in an entry (function keys, Up,
//   Down, PgUp, PgDn, Ctrl+Home, Alt+key and any other) leave the entry as it is
//   and sound the bell; so does a character refused at the 255 limit.
// - Control characters without a meaning in an entry are ignored, silently.
// - Backspace and Del keep insert mode; they move no cursor on their own.
// - A word is a run of digits and letters, the Latin-1 letters included.
// - On Enter, as on a break, the cursor goes right after the text's last
//   character, so that the line end that follows an entry comes after all of it.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/keyboard/entry_placement.hpp"
#include "console/screen/screen_model.hpp"

namespace varn {

// The state of one entry while it is typed.
struct EntryLine {
  std::string text;        // 0 to 255 single-byte characters
  std::size_t cursor = 0;  // 0 to text.size()
  bool insert = false;     // off: overwrite mode
};

class EntryEditor {
 public:
  enum class Outcome {
    Continue,  // the entry goes on
    Done,      // Enter: text() is the entry
    Break,     // Ctrl+C or Ctrl+Break: the entry is broken off
  };
  enum class Drawing {
    On,   // every change is drawn at once
    Off,  // nothing is drawn (both standard streams redirected): the text only
  };

  static constexpr std::size_t longest_text = 255;
  static constexpr std::size_t tab_distance = 8;  // tab stops, in entry positions from 0

  // The entry begins at the screen's cursor, right after the prompt.
  explicit EntryEditor(ScreenModel& screen, Drawing drawing = Drawing::On);

  // One key text (empty, one character, or code 0 and a scan code).
  Outcome handle_key(std::string_view key);
  // Whether the bell is to sound for the keys handled since the last call.
  [[nodiscard]] bool take_bell();

  [[nodiscard]] std::string_view text() const { return line_.text; }
  [[nodiscard]] const EntryLine& line() const { return line_; }

 private:
  Outcome handle_character(unsigned char code);
  void handle_scan_code(std::string_view key);
  bool type(char c);  // false (and the bell) when the text is full
  void backspace();
  void delete_at_cursor();
  void move_to(std::size_t index);
  void clear_from(std::size_t index);
  void tab();
  void changed(std::size_t from, std::size_t to);
  void show(Outcome outcome);

  ScreenModel& screen_;
  Drawing drawing_;
  EntryPlacement placement_;
  EntryLine line_;
  bool bell_ = false;
  // Positions changed since they were last drawn: [dirty_from_, dirty_to_).
  std::size_t dirty_from_ = 0;
  std::size_t dirty_to_ = 0;
};

}  // namespace varn
