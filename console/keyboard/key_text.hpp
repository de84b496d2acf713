#pragma once
// The text of one key as the keyboard reports it: empty when there is no key, one
// character for a key with a character code (1 to 255), or two characters, code 0
// and then the PC keyboard scan code, for a key without a character of its own.

#include <optional>
#include <string>
#include <string_view>

namespace varn {

using KeyText = std::string;

// PC keyboard scan codes of the keys without a character that the console knows.
enum class ScanCode : unsigned char {
  CtrlBreak = 0,  // not a real scan code: the PC reports Ctrl+Break as code 0, 0
  // Alt and a letter of the top row: 16-25.
  AltQ = 16,
  AltW,
  AltE,
  AltR,
  AltT,
  AltY,
  AltU,
  AltI,
  AltO,
  AltP,
  // Alt and a letter of the middle row: 30-38.
  AltA = 30,
  AltS,
  AltD,
  AltF,
  AltG,
  AltH,
  AltJ,
  AltK,
  AltL,
  // Alt and a letter of the bottom row: 44-50.
  AltZ = 44,
  AltX,
  AltC,
  AltV,
  AltB,
  AltN,
  AltM,
  // F1 to F10: 59-68.
  F1 = 59,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  CtrlLeft = 115,
  CtrlRight = 116,
  CtrlEnd = 117,
  CtrlHome = 119,
  // Alt and a digit of the top row: 120-129.
  Alt1 = 120,
  Alt2,
  Alt3,
  Alt4,
  Alt5,
  Alt6,
  Alt7,
  Alt8,
  Alt9,
  Alt0,
  AltMinus = 130,
  AltEquals = 131,
  F11 = 133,
  F12 = 134,
};

// The characters with a fixed meaning to the entry editor, and the key text of each
// that the keyboard or the key decoder produce: the editor switches on the
// characters. Tab needs no text of its own: the terminal's byte is the key.
inline constexpr char enter_char = '\x0d';      // ends the entry
inline constexpr char backspace_char = '\x08';  // deletes left of the cursor
inline constexpr char tab_char = '\x09';        // moves to the next tab stop
inline constexpr char escape_char = '\x1b';     // clears the entry; starts escape sequences
inline constexpr char ctrl_c_char = '\x03';     // breaks off the entry
// Bytes the terminal sends that the keyboard reads as one of the keys above: DEL is
// Backspace on most terminals, and a line feed alone is Enter.
inline constexpr char delete_char = '\x7f';
inline constexpr char line_feed_char = '\n';

inline constexpr std::string_view enter_key{&enter_char, 1};
inline constexpr std::string_view backspace_key{&backspace_char, 1};
inline constexpr std::string_view escape_key{&escape_char, 1};
inline constexpr std::string_view ctrl_c_key{&ctrl_c_char, 1};
// Ctrl+Break: code 0 twice, a text no real key yields. The keyboard produces it
// where the terminal offers a break; the entry editor takes it as a break.
inline constexpr std::string_view ctrl_break_key{"\0\0", 2};

// The character that stands for a typed character beyond Latin-1 (and for the C1
// control range): printable, and no part of any number, so an entry holding it is
// rejected as a number.
inline constexpr char unrepresentable_char = '?';

[[nodiscard]] inline KeyText scan_key(ScanCode code) {
  return KeyText{'\0', static_cast<char>(code)};
}

// The scan code of a two-character key text; nothing for any other text.
[[nodiscard]] inline std::optional<ScanCode> scan_code_of(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return std::nullopt;
  return static_cast<ScanCode>(static_cast<unsigned char>(key[1]));
}

}  // namespace varn
