#include "console/keyboard/terminfo_keys.hpp"

#include <term.h>

#include <string>
#include <utility>

namespace varn {
namespace {

KeyText scan(ScanCode code) { return scan_key(code); }

// The terminfo key capabilities read, and the key each stands for. The last four
// are extended names (Ctrl+arrow forms) that only some entries carry.
std::vector<std::pair<const char*, KeyText>> capabilities() {
  return {
      {"kf1", scan(ScanCode::F1)},         {"kf2", scan(ScanCode::F2)},
      {"kf3", scan(ScanCode::F3)},         {"kf4", scan(ScanCode::F4)},
      {"kf5", scan(ScanCode::F5)},         {"kf6", scan(ScanCode::F6)},
      {"kf7", scan(ScanCode::F7)},         {"kf8", scan(ScanCode::F8)},
      {"kf9", scan(ScanCode::F9)},         {"kf10", scan(ScanCode::F10)},
      {"kf11", scan(ScanCode::F11)},       {"kf12", scan(ScanCode::F12)},
      {"khome", scan(ScanCode::Home)},     {"kend", scan(ScanCode::End)},
      {"kcuu1", scan(ScanCode::Up)},       {"kcud1", scan(ScanCode::Down)},
      {"kcub1", scan(ScanCode::Left)},     {"kcuf1", scan(ScanCode::Right)},
      {"kpp", scan(ScanCode::PageUp)},     {"knp", scan(ScanCode::PageDown)},
      {"kich1", scan(ScanCode::Insert)},   {"kdch1", scan(ScanCode::Delete)},
      {"kbs", KeyText(backspace_key)},     {"kent", KeyText(enter_key)},
      {"kLFT5", scan(ScanCode::CtrlLeft)}, {"kRIT5", scan(ScanCode::CtrlRight)},
      {"kEND5", scan(ScanCode::CtrlEnd)},  {"kHOM5", scan(ScanCode::CtrlHome)},
  };
}

}  // namespace

std::vector<KeyDecoder::Binding> terminfo_key_bindings(const char* term) {
  std::vector<KeyDecoder::Binding> bindings;
  if (term == nullptr || *term == '\0') return bindings;

  // setupterm makes the entry it reads the library's current terminal: put the
  // previous one back and free ours.
  TERMINAL* const previous = cur_term;
  int status = 0;
  // No descriptor: the entry is only read, never used on a device. Status 1 is
  // "entry found" (curses.h, which names the codes, is kept out for its macros).
  if (setupterm(term, -1, &status) == 0 && status == 1) {
    for (const auto& [name, key] : capabilities()) {
      const char* value = tigetstr(name);
      // nullptr: absent; (char*)-1: the name is not a string capability here.
      if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0')
        continue;  // NOLINT(performance-no-int-to-ptr)
      bindings.push_back({value, key});
    }
  }
  TERMINAL* const mine = set_curterm(previous);
  if (mine != nullptr && mine != previous) del_curterm(mine);
  return bindings;
}

}  // namespace varn
