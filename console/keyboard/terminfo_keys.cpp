#include "console/keyboard/terminfo_keys.hpp"

#include <string>
#include <utility>

#include "console/terminfo.hpp"

namespace varn {
namespace {

KeyText scan(ScanCode code) { return scan_key(code); }

// The terminfo key capabilities read (each the string the key sends in keypad
// transmit mode), and the key each stands for. The last four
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
  const std::optional<TerminfoEntry> entry = TerminfoEntry::read(term);
  if (!entry) return bindings;
  for (const auto& [name, key] : capabilities()) {
    std::string value = entry->string(name);
    if (!value.empty()) bindings.push_back({std::move(value), key});
  }
  return bindings;
}

}  // namespace varn
