#include "console/screen/terminal_caps.hpp"

#include <term.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

// term.h names every capability as a macro; these would rewrite our own fields.
#undef clear_screen
#undef cursor_address
#undef bell
#undef scroll_forward
#undef cursor_invisible
#undef cursor_normal
#undef keypad_local
#undef auto_margins

namespace varn {

// The sequences the screen depends on, and why (xterm's form in brackets):
//   clear  [ESC [H ESC [2J]   clear_screen: blank all rows and home the cursor.
//   cup    [ESC [r;cH]        every cell write and the final cursor place.
//   csr    [ESC [t;br]        the scroll region rows 1-24, set only around a scroll
//                             so that row 25 stays; then the whole screen again.
//   ind    [LF]               scroll the region up one row from its last row.
//   bel    [BEL]              beep and the entry's refusals.
//   civis / cnorm [ESC [?25l / ESC [?25h]  the cursor shows only while an entry
//                             waits for a key; cnorm again on the way out.
//   smkx / rmkx  [ESC [?1h ESC = / ESC [?1l ESC >]  keypad transmit mode, so the
//                             keys send the strings of the terminfo key table; no
//                             fallback: an entry without smkx sends them as they are.
//   rmam / smam  [ESC [?7l / ESC [?7h]  only on a terminal that wraps at once
//                             (am without xenl): the last column of the last row
//                             would otherwise scroll the whole screen.
//   Ss / Se    [ESC [5 q / ESC [2 q]  extended capabilities: the bar cursor of
//                             insert mode, and the terminal's own shape again on
//                             leaving it and on the way out. Only from the entry:
//                             a terminal without them keeps one shape.
// Flags am and xenl tell how the terminal's own wrap behaves (pending column 81).
TerminalCaps TerminalCaps::xterm() {
  TerminalCaps caps;
  caps.clear_screen = "\x1b[H\x1b[2J";
  caps.cursor_address = "\x1b[%i%p1%d;%p2%dH";
  caps.scroll_region = "\x1b[%i%p1%d;%p2%dr";
  caps.scroll_forward = "\n";
  caps.bell = "\a";
  caps.cursor_invisible = "\x1b[?25l";
  caps.cursor_normal = "\x1b[?25h";
  caps.keypad_transmit = "\x1b[?1h\x1b=";
  caps.keypad_local = "\x1b[?1l\x1b>";
  caps.margins_off = "\x1b[?7l";
  caps.margins_on = "\x1b[?7h";
  caps.auto_margins = true;
  caps.delayed_wrap = true;
  return caps;
}

namespace {

// A string capability of the current terminfo entry, padding removed; empty when
// the entry lacks it.
std::string string_capability(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is the library's mark for a name that is not a string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1))
    return {};  // NOLINT(performance-no-int-to-ptr)
  return strip_padding(value);
}

void take(std::string& field, const char* name) {
  std::string value = string_capability(name);
  if (!value.empty()) field = std::move(value);
}

}  // namespace

TerminalCaps TerminalCaps::load(const std::string& term, bool* found) {
  TerminalCaps caps = xterm();
  if (found != nullptr) *found = false;
  if (term.empty()) return caps;

  // setupterm replaces the library's current terminal; put the previous one back
  // and free ours, so that nothing of this lookup stays behind in ncurses.
  TERMINAL* const previous = cur_term;
  int status = 0;
  if (setupterm(term.c_str(), -1, &status) != 0 || status != 1) {
    set_curterm(previous);
    return caps;
  }
  take(caps.clear_screen, "clear");
  take(caps.cursor_address, "cup");
  take(caps.scroll_region, "csr");
  take(caps.scroll_forward, "ind");
  take(caps.bell, "bel");
  take(caps.cursor_invisible, "civis");
  take(caps.cursor_normal, "cnorm");
  caps.keypad_transmit = string_capability("smkx");
  caps.keypad_local = string_capability("rmkx");
  take(caps.margins_off, "rmam");
  take(caps.margins_on, "smam");
  caps.cursor_style = string_capability("Ss");
  caps.cursor_style_reset = string_capability("Se");
  caps.auto_margins = tigetflag("am") > 0;
  caps.delayed_wrap = tigetflag("xenl") > 0;

  TERMINAL* const ours = set_curterm(previous);
  del_curterm(ours);
  if (found != nullptr) *found = true;
  return caps;
}

std::string TerminalCaps::move_to(int row, int column) const {
  const char* s = tiparm(cursor_address.c_str(), row - 1, column - 1);
  return s == nullptr ? std::string() : strip_padding(s);
}

std::string TerminalCaps::set_scroll_region(int first_row, int last_row) const {
  const char* s = tiparm(scroll_region.c_str(), first_row - 1, last_row - 1);
  return s == nullptr ? std::string() : strip_padding(s);
}

std::string TerminalCaps::bar_cursor() const {
  // Shape 5 of the Ss numbering: a blinking bar.
  constexpr int blinking_bar = 5;
  if (!has_cursor_shapes()) return {};
  const char* s = tiparm(cursor_style.c_str(), blinking_bar);
  return s == nullptr ? std::string() : strip_padding(s);
}

std::string strip_padding(std::string_view capability) {
  std::string out;
  out.reserve(capability.size());
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      const std::size_t close = capability.find('>', i + 2);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* chosen = nullptr;
  for (const char* value : {lc_all, lc_ctype, lang}) {
    if (value != nullptr && *value != '\0') {
      chosen = value;
      break;
    }
  }
  if (chosen == nullptr) return false;
  std::string lowered;
  for (const char* p = chosen; *p != '\0'; ++p) {
    if (*p != '-') lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  return lowered.find("utf8") != std::string::npos;
}

bool environment_locale_is_utf8() {
  return locale_is_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace varn
