#pragma once
// Turns the bytes a terminal sends for key presses into key texts. Escape sequences
// come from one prefix table: the terminal's own key strings from its terminfo entry
// plus the usual xterm, Linux console and rxvt forms. The decoder is pure: the
// caller keeps the bytes read so far and says whether more may still arrive (false
// once the short Esc timeout has passed without a further byte).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard/key_text.hpp"

namespace varn {

class KeyDecoder {
 public:
  struct Binding {
    std::string sequence;  // begins with Esc
    KeyText key;
  };

  struct Decoded {
    enum class Status {
      NeedMore,  // the bytes may be the start of a longer key; wait, then ask again
      Key,       // `key` is one key, made of the first `consumed` bytes
      Ignored,   // the first `consumed` bytes are one key without a meaning here
    };
    Status status = Status::NeedMore;
    KeyText key;
    std::size_t consumed = 0;
  };

  // The given sequences, plus what every terminal shares: Esc alone, and Esc
  // followed by a letter, digit, "-" or "=" as Alt+key. Sequences that do not
  // begin with Esc are dropped (single bytes keep their fixed meaning). The first
  // binding of a sequence wins.
  explicit KeyDecoder(std::vector<Binding> bindings);

  // The key strings of the terminal's terminfo entry (when `term` names one), then
  // the built-in forms. An unknown, empty or null `term` gives the built-in forms.
  [[nodiscard]] static KeyDecoder for_terminal(const char* term);

  // xterm (with and without keypad-transmit mode), Linux console and rxvt forms.
  [[nodiscard]] static std::vector<Binding> builtin_bindings();

  // Decodes the first key of `pending`; the caller then drops `consumed` bytes.
  // Empty `pending` gives NeedMore.
  // - Bytes that may still grow into a longer key give NeedMore while
  //   `more_may_follow`; afterwards they are resolved: a lone Esc is the Esc key,
  //   Esc O is Alt+O, an unfinished sequence is one ignored key.
  // - A CSI (Esc [) or SS3 (Esc O) sequence is read to its final byte; one that
  //   is not in the table is one ignored key.
  // - Backspace comes as 127 or 8 and gives 8; LF gives Enter (13); NUL is
  //   ignored; every other byte below 128 is its own key.
  // - UTF-8: one key per character, its Latin-1 byte when it has one (U+00A0 to
  //   U+00FF), `unrepresentable_char` otherwise (the C1 controls included). A byte
  //   that is not part of valid UTF-8 is taken alone, as Latin-1.
  [[nodiscard]] Decoded decode(std::string_view pending, bool more_may_follow) const;

 private:
  Decoded decode_escape(std::string_view pending, bool more_may_follow) const;
  // The longest table sequence that `pending` begins with, or nullptr.
  const Binding* longest_match(std::string_view pending) const;
  // Whether `pending` is the start of a longer table sequence.
  bool begins_longer(std::string_view pending) const;

  std::vector<Binding> table_;  // sorted by sequence
};

}  // namespace varn
