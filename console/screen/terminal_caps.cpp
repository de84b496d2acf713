#include "console/screen/terminal_caps.hpp"

#include <cctype>
#include <cstdlib>

#include "console/terminfo.hpp"

namespace varn {

// The capabilities the screen reads from the terminfo entry, and why (xterm's form,
// used where the entry lacks one, in brackets):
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

// Where the entry has the capability, it replaces xterm's form.
void take(std::string& field, const TerminfoEntry& entry, const char* name) {
  std::string value = strip_padding(entry.string(name));
  if (!value.empty()) field = std::move(value);
}

// The same for a template that is given two numbers (row and column, first and
// last row): one that would read them as texts, or need more, keeps xterm's form,
// as the library would otherwise fetch a pointer where a number was passed.
void take_template(std::string& field, const TerminfoEntry& entry, const char* name) {
  std::string value = strip_padding(entry.string(name));
  if (!value.empty() && takes_numbers(value, 2)) field = std::move(value);
}

}  // namespace

TerminalCaps TerminalCaps::load(const std::string& term, bool* found) {
  TerminalCaps caps = xterm();
  if (found != nullptr) *found = false;
  const std::optional<TerminfoEntry> entry = TerminfoEntry::read(term.c_str());
  if (!entry) return caps;
  take(caps.clear_screen, *entry, "clear");
  take_template(caps.cursor_address, *entry, "cup");
  caps.addresses_cursor = !entry->string("cup").empty();
  take_template(caps.scroll_region, *entry, "csr");
  take(caps.scroll_forward, *entry, "ind");
  take(caps.bell, *entry, "bel");
  take(caps.cursor_invisible, *entry, "civis");
  take(caps.cursor_normal, *entry, "cnorm");
  caps.keypad_transmit = strip_padding(entry->string("smkx"));
  caps.keypad_local = strip_padding(entry->string("rmkx"));
  take(caps.margins_off, *entry, "rmam");
  take(caps.margins_on, *entry, "smam");
  caps.cursor_style = strip_padding(entry->string("Ss"));
  // Given one number, the shape; one that would read a text counts as missing.
  if (!takes_numbers(caps.cursor_style, 1)) caps.cursor_style.clear();
  caps.cursor_style_reset = strip_padding(entry->string("Se"));
  caps.auto_margins = entry->flag("am");
  caps.delayed_wrap = entry->flag("xenl");
  if (found != nullptr) *found = true;
  return caps;
}

std::string TerminalCaps::move_to(int row, int column) const {
  return strip_padding(expand_parameters(cursor_address, row - 1, column - 1));
}

std::string TerminalCaps::set_scroll_region(int first_row, int last_row) const {
  return strip_padding(expand_parameters(scroll_region, first_row - 1, last_row - 1));
}

std::string TerminalCaps::bar_cursor() const {
  // Shape 5 of the Ss numbering: a blinking bar.
  constexpr int blinking_bar = 5;
  if (!has_cursor_shapes()) return {};
  return strip_padding(expand_parameters(cursor_style, blinking_bar, 0));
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
