#include "console/terminfo.hpp"

#include <term.h>

#include <algorithm>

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

// The % codes (terminfo(5)): %% a percent sign; %p1..%p9 push a parameter; %P and
// %g store and fetch a variable; %'c' and %{nn} push a constant; %l pushes the
// length of a text; %c, %d, %o, %x, %X and %s write, also in the printf form
// %[[:]flags][width[.precision]]conversion; the rest are operators and %? %t %e %;.
ParameterUse scan_parameters(std::string_view capability) {
  ParameterUse use;
  const std::size_t n = capability.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (capability[i] != '%' || ++i >= n) continue;
    const char code = capability[i];
    switch (code) {
      case 'p':
        if (i + 1 < n && capability[i + 1] >= '1' && capability[i + 1] <= '9') {
          use.highest = std::max(use.highest, capability[i + 1] - '0');
          ++i;
        }
        break;
      case 'P':
      case 'g':
        ++i;  // the variable's name
        break;
      case '\'':
        i += 2;  // the character and the closing quote
        break;
      case '{':
        while (i < n && capability[i] != '}') ++i;
        break;
      case 'l':
      case 's':
        use.reads_text = true;
        break;
      default: {
        // A printf form: the conversion follows the flags, width and precision.
        const bool printf_form = code == ':' || code == ' ' || code == '#' || code == '.' ||
                                 (code >= '0' && code <= '9');
        if (!printf_form) break;
        std::size_t end = i;
        while (end < n &&
               std::string_view(":-+# .0123456789").find(capability[end]) != std::string_view::npos)
          ++end;
        if (end < n && capability[end] == 's') use.reads_text = true;
        i = end;
        break;
      }
    }
  }
  return use;
}

bool takes_numbers(std::string_view capability, int count) {
  const ParameterUse use = scan_parameters(capability);
  return !use.reads_text && use.highest <= count;
}

std::string expand_parameters(const std::string& capability, int first, int second) {
  if (!takes_numbers(capability, 2)) return {};
  const char* const expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : std::string(expanded);
}

}  // namespace varn
