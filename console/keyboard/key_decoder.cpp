#include "console/keyboard/key_decoder.hpp"

#include <algorithm>
#include <utility>

#include "console/keyboard/terminfo_keys.hpp"

namespace varn {
namespace {

using Decoded = KeyDecoder::Decoded;
using Status = Decoded::Status;

Decoded key(KeyText text, std::size_t consumed) { return {Status::Key, std::move(text), consumed}; }
Decoded ignored(std::size_t consumed) { return {Status::Ignored, {}, consumed}; }
Decoded need_more() { return {Status::NeedMore, {}, 0}; }

// ---- Built-in escape sequences -------------------------------------------------

std::vector<KeyDecoder::Binding> alt_bindings() {
  std::vector<KeyDecoder::Binding> bindings;
  // Alt+key as the PC numbers it: the letter rows of the keyboard from their scan
  // codes on, then the digit row.
  const std::pair<std::string_view, int> rows[] = {
      {"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}, {"1234567890-=", 120}};
  for (const auto& [keys, first] : rows) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto code = static_cast<ScanCode>(first + static_cast<int>(i));
      const char c = keys[i];
      bindings.push_back({std::string{escape_char, c}, scan_key(code)});
      if (c >= 'A' && c <= 'Z') {
        bindings.push_back(
            {std::string{escape_char, static_cast<char>(c - 'A' + 'a')}, scan_key(code)});
      }
    }
  }
  return bindings;
}

// ---- Control sequence syntax ----------------------------------------------------

struct Extent {
  enum class State { Complete, Incomplete, Broken } state;
  std::size_t length;  // Complete: the whole sequence; Broken: up to the bad byte
};

bool in(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// The length of the CSI (Esc [) or SS3 (Esc O) sequence `pending` begins with:
// parameter bytes, intermediate bytes, one final byte.
Extent control_sequence_extent(std::string_view pending) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pending[i]); };
  std::size_t i = 2;
  // The Linux console's F1-F5: Esc [ [ and one letter.
  if (pending[1] == '[' && pending.size() > 2 && pending[2] == '[') {
    if (pending.size() == 3) return {Extent::State::Incomplete, 3};
    if (in(byte(3), 0x40, 0x7e)) return {Extent::State::Complete, 4};
    return {Extent::State::Broken, 3};
  }
  while (i < pending.size() && in(byte(i), 0x30, 0x3f)) ++i;
  while (i < pending.size() && in(byte(i), 0x20, 0x2f)) {
    // rxvt ends its Shift+key sequences with '$', which is otherwise an
    // intermediate byte; no key sends it as one.
    if (pending[i] == '$') return {Extent::State::Complete, i + 1};
    ++i;
  }
  if (i == pending.size()) return {Extent::State::Incomplete, i};
  if (in(byte(i), 0x40, 0x7e)) return {Extent::State::Complete, i + 1};
  return {Extent::State::Broken, i};
}

// ---- Single bytes and UTF-8 -----------------------------------------------------

// A byte taken on its own, outside valid UTF-8: the Latin-1 character it is (a
// terminal in a Latin-1 setting sends those), except the C1 control range.
KeyText lone_byte(unsigned char b) {
  return KeyText(1, b < 0xa0 ? unrepresentable_char : static_cast<char>(b));
}

KeyText character_key(char32_t code_point) {
  if (code_point >= 0xa0 && code_point <= 0xff) return KeyText(1, static_cast<char>(code_point));
  return KeyText(1, unrepresentable_char);
}

Decoded decode_utf8(std::string_view pending, bool more_may_follow) {
  const auto lead = static_cast<unsigned char>(pending[0]);
  std::size_t continuation = 0;
  // The range the first continuation byte must lie in; it rules out overlong
  // forms, surrogates and code points beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  char32_t code_point = 0;
  if (in(lead, 0xc2, 0xdf)) {
    continuation = 1;
    code_point = lead & 0x1fU;
  } else if (in(lead, 0xe0, 0xef)) {
    continuation = 2;
    code_point = lead & 0x0fU;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (in(lead, 0xf0, 0xf4)) {
    continuation = 3;
    code_point = lead & 0x07U;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return key(lone_byte(lead), 1);
  }
  for (std::size_t i = 1; i <= continuation; ++i) {
    if (i >= pending.size()) return more_may_follow ? need_more() : key(lone_byte(lead), 1);
    const auto b = static_cast<unsigned char>(pending[i]);
    if (!in(b, low, high)) return key(lone_byte(lead), 1);
    code_point = (code_point << 6) | (b & 0x3fU);
    low = 0x80;
    high = 0xbf;
  }
  return key(character_key(code_point), continuation + 1);
}

}  // namespace

// ---- The table -------------------------------------------------------------------

std::vector<KeyDecoder::Binding> KeyDecoder::builtin_bindings() {
  const auto s = [](ScanCode code) { return scan_key(code); };
  const auto c = [](char ch) { return KeyText(1, ch); };
  return {
      // Cursor keys: xterm normal mode, then keypad-transmit (application) mode.
      {"\x1b[A", s(ScanCode::Up)},
      {"\x1b[B", s(ScanCode::Down)},
      {"\x1b[C", s(ScanCode::Right)},
      {"\x1b[D", s(ScanCode::Left)},
      {"\x1b[H", s(ScanCode::Home)},
      {"\x1b[F", s(ScanCode::End)},
      {"\x1bOA", s(ScanCode::Up)},
      {"\x1bOB", s(ScanCode::Down)},
      {"\x1bOC", s(ScanCode::Right)},
      {"\x1bOD", s(ScanCode::Left)},
      {"\x1bOH", s(ScanCode::Home)},
      {"\x1bOF", s(ScanCode::End)},
      // The editing block, vt220 style (xterm, Linux console, screen, tmux); rxvt's
      // Home and End.
      {"\x1b[1~", s(ScanCode::Home)},
      {"\x1b[2~", s(ScanCode::Insert)},
      {"\x1b[3~", s(ScanCode::Delete)},
      {"\x1b[4~", s(ScanCode::End)},
      {"\x1b[5~", s(ScanCode::PageUp)},
      {"\x1b[6~", s(ScanCode::PageDown)},
      {"\x1b[7~", s(ScanCode::Home)},
      {"\x1b[8~", s(ScanCode::End)},
      // Ctrl+Left/Right/End/Home: xterm's modifier forms, older xterm forms, rxvt.
      {"\x1b[1;5D", s(ScanCode::CtrlLeft)},
      {"\x1b[1;5C", s(ScanCode::CtrlRight)},
      {"\x1b[1;5F", s(ScanCode::CtrlEnd)},
      {"\x1b[1;5H", s(ScanCode::CtrlHome)},
      {"\x1b[4;5~", s(ScanCode::CtrlEnd)},
      {"\x1b[1;5~", s(ScanCode::CtrlHome)},
      {"\x1b[5D", s(ScanCode::CtrlLeft)},
      {"\x1b[5C", s(ScanCode::CtrlRight)},
      {"\x1bO5D", s(ScanCode::CtrlLeft)},
      {"\x1bO5C", s(ScanCode::CtrlRight)},
      {"\x1bOd", s(ScanCode::CtrlLeft)},
      {"\x1bOc", s(ScanCode::CtrlRight)},
      {"\x1b[8^", s(ScanCode::CtrlEnd)},
      {"\x1b[7^", s(ScanCode::CtrlHome)},
      // Function keys: xterm F1-F4, Linux console F1-F5, vt220/rxvt F1-F5, all F6-F12.
      {"\x1bOP", s(ScanCode::F1)},
      {"\x1bOQ", s(ScanCode::F2)},
      {"\x1bOR", s(ScanCode::F3)},
      {"\x1bOS", s(ScanCode::F4)},
      {"\x1b[[A", s(ScanCode::F1)},
      {"\x1b[[B", s(ScanCode::F2)},
      {"\x1b[[C", s(ScanCode::F3)},
      {"\x1b[[D", s(ScanCode::F4)},
      {"\x1b[[E", s(ScanCode::F5)},
      {"\x1b[11~", s(ScanCode::F1)},
      {"\x1b[12~", s(ScanCode::F2)},
      {"\x1b[13~", s(ScanCode::F3)},
      {"\x1b[14~", s(ScanCode::F4)},
      {"\x1b[15~", s(ScanCode::F5)},
      {"\x1b[17~", s(ScanCode::F6)},
      {"\x1b[18~", s(ScanCode::F7)},
      {"\x1b[19~", s(ScanCode::F8)},
      {"\x1b[20~", s(ScanCode::F9)},
      {"\x1b[21~", s(ScanCode::F10)},
      {"\x1b[23~", s(ScanCode::F11)},
      {"\x1b[24~", s(ScanCode::F12)},
      // The numeric keypad in application mode, which keypad-transmit mode turns on
      // in xterm: its keys are the characters printed on them.
      {"\x1bOM", c(enter_char)},
      {"\x1bOj", c('*')},
      {"\x1bOk", c('+')},
      {"\x1bOl", c(',')},
      {"\x1bOm", c('-')},
      {"\x1bOn", c('.')},
      {"\x1bOo", c('/')},
      {"\x1bOX", c('=')},
      {"\x1bOp", c('0')},
      {"\x1bOq", c('1')},
      {"\x1bOr", c('2')},
      {"\x1bOs", c('3')},
      {"\x1bOt", c('4')},
      {"\x1bOu", c('5')},
      {"\x1bOv", c('6')},
      {"\x1bOw", c('7')},
      {"\x1bOx", c('8')},
      {"\x1bOy", c('9')},
  };
}

KeyDecoder::KeyDecoder(std::vector<Binding> bindings) {
  bindings.push_back({std::string(escape_key), KeyText(escape_key)});
  for (Binding& b : alt_bindings()) bindings.push_back(std::move(b));
  std::erase_if(bindings, [](const Binding& b) {
    return b.sequence.empty() || b.sequence[0] != escape_char;
  });
  std::stable_sort(bindings.begin(), bindings.end(),
                   [](const Binding& a, const Binding& b) { return a.sequence < b.sequence; });
  const auto last =
      std::unique(bindings.begin(), bindings.end(),
                  [](const Binding& a, const Binding& b) { return a.sequence == b.sequence; });
  bindings.erase(last, bindings.end());
  table_ = std::move(bindings);
}

KeyDecoder KeyDecoder::for_terminal(const char* term) {
  std::vector<Binding> bindings = terminfo_key_bindings(term);
  for (Binding& b : builtin_bindings()) bindings.push_back(std::move(b));
  return KeyDecoder(std::move(bindings));
}

const KeyDecoder::Binding* KeyDecoder::longest_match(std::string_view pending) const {
  for (std::size_t length = pending.size(); length > 0; --length) {
    const std::string_view prefix = pending.substr(0, length);
    const auto it =
        std::lower_bound(table_.begin(), table_.end(), prefix,
                         [](const Binding& b, std::string_view p) { return b.sequence < p; });
    if (it != table_.end() && it->sequence == prefix) return &*it;
  }
  return nullptr;
}

bool KeyDecoder::begins_longer(std::string_view pending) const {
  auto it = std::lower_bound(table_.begin(), table_.end(), pending,
                             [](const Binding& b, std::string_view p) { return b.sequence < p; });
  if (it != table_.end() && it->sequence == pending) ++it;
  return it != table_.end() && it->sequence.starts_with(pending);
}

// ---- Decoding --------------------------------------------------------------------

KeyDecoder::Decoded KeyDecoder::decode(std::string_view pending, bool more_may_follow) const {
  if (pending.empty()) return need_more();
  const auto first = static_cast<unsigned char>(pending[0]);
  if (first == escape_char) return decode_escape(pending, more_may_follow);
  if (first == 0) return ignored(1);  // Ctrl+Space: no PC key gives code 0 alone
  if (first == delete_char || first == backspace_char) return key(KeyText(backspace_key), 1);
  if (first == line_feed_char) return key(KeyText(enter_key), 1);
  if (first < 0x80) return key(KeyText(1, pending[0]), 1);
  return decode_utf8(pending, more_may_follow);
}

KeyDecoder::Decoded KeyDecoder::decode_escape(std::string_view pending,
                                              bool more_may_follow) const {
  if (more_may_follow && begins_longer(pending)) return need_more();
  const Binding* match = longest_match(pending);  // at least Esc itself
  // A whole sequence from the table is taken as it stands, even where its bytes
  // would not read as one control sequence.
  if (match->sequence.size() > 2) return key(match->key, match->sequence.size());
  if (pending.size() >= 2 && (pending[1] == '[' || pending[1] == 'O')) {
    // Esc [ and Esc O begin a control sequence; the table may know Esc O alone
    // (Alt+O) and takes it when no sequence follows.
    const bool alt_o = match->sequence.size() == 2;  // Esc O, or Esc [ if bound
    const Extent extent = control_sequence_extent(pending);
    switch (extent.state) {
      case Extent::State::Complete:
        return ignored(extent.length);
      case Extent::State::Incomplete:
        if (more_may_follow) return need_more();
        if (alt_o) return key(match->key, 2);
        return ignored(extent.length);
      case Extent::State::Broken:
        if (alt_o) return key(match->key, 2);
        return ignored(extent.length);
    }
  }
  // Esc itself is always in the table, so there is a match.
  return key(match->key, match->sequence.size());
}

}  // namespace varn
