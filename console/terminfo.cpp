#include "console/terminfo.hpp"

#include <term.h>

namespace varn {
namespace {

// Makes `entry` the library's current terminal for one query, then puts back the
// one that was current before: tigetstr and tigetflag read only the current one.
class CurrentFor {
 public:
  explicit CurrentFor(TERMINAL* entry) : previous_(set_curterm(entry)) {}
  ~CurrentFor() { set_curterm(previous_); }
  CurrentFor(const CurrentFor&) = delete;
  CurrentFor& operator=(const CurrentFor&) = delete;

 private:
  TERMINAL* previous_;
};

}  // namespace

void TerminfoEntry::Release::operator()(TERMINAL* entry) const { del_curterm(entry); }

std::optional<TerminfoEntry> TerminfoEntry::read(const char* type) {
  if (type == nullptr || *type == '\0') return std::nullopt;
  // setupterm makes what it reads the current terminal; whatever it left there that
  // was not current before is ours, put back and owned, whether it succeeded or not.
  TERMINAL* const previous = cur_term;
  int status = 0;
  // No descriptor: the entry is only read, never used on a device. Status 1 is
  // "entry found" (curses.h, which names the codes, is kept out for its macros).
  const int result = setupterm(type, -1, &status);
  TERMINAL* const ours = set_curterm(previous);
  TerminfoEntry entry(ours != previous ? ours : nullptr);
  if (result != 0 || status != 1 || entry.entry_ == nullptr) return std::nullopt;
  return entry;
}

std::string TerminfoEntry::string(const char* name) const {
  const CurrentFor current(entry_.get());
  const char* const value = tigetstr(name);
  // nullptr: absent; (char*)-1: the name is not a string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the library's own mark, compared only.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

bool TerminfoEntry::flag(const char* name) const {
  const CurrentFor current(entry_.get());
  return tigetflag(name) > 0;
}

std::string expand_parameters(const std::string& capability, int first, int second) {
  const char* const expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : std::string(expanded);
}

}  // namespace varn
