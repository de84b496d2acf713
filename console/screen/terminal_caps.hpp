#pragma once
// What the terminal can do, as escape strings: looked up once in the terminfo
// database for the terminal type, with xterm's sequences where the entry lacks one.
// Plain data: the terminal mirror formats from it, tests build it by hand.

#include <string>
#include <string_view>

namespace varn {

struct TerminalCaps {
  std::string clear_screen;        // clear: blank everything, cursor home
  std::string cursor_address;      // cup template, rows and columns from 0
  std::string scroll_region;       // csr template, first and last row from 0
  std::string scroll_forward;      // ind: at the region's last row, scroll it up one
  std::string bell;                // bel
  std::string cursor_invisible;    // civis
  std::string cursor_normal;       // cnorm
  std::string keypad_transmit;     // smkx: keys send the strings the key table expects
  std::string keypad_local;        // rmkx
  std::string margins_off;         // rmam: used only on am terminals without xenl
  std::string margins_on;          // smam
  std::string cursor_style;        // Ss template: the cursor's shape by number (empty: none)
  std::string cursor_style_reset;  // Se: the terminal's own cursor shape again
  bool auto_margins = true;        // am: writing the last column moves the cursor on
  bool delayed_wrap = true;        // xenl: ... but only when the next character comes
  // cup in the entry: it can place the cursor. An entry without it (dumb, a printing
  // terminal) cannot show the screen at all; xterm's form would only garble it.
  bool addresses_cursor = true;

  // The built-in set: what xterm and its relatives understand.
  [[nodiscard]] static TerminalCaps xterm();
  // The terminfo entry for term; false in found when there is none (then xterm()).
  [[nodiscard]] static TerminalCaps load(const std::string& term, bool* found = nullptr);

  // Cursor addressing and the scroll region, counted from 1 like the screen.
  [[nodiscard]] std::string move_to(int row, int column) const;
  [[nodiscard]] std::string set_scroll_region(int first_row, int last_row) const;
  // The bar cursor of insert mode; empty where the terminal cannot change the shape.
  [[nodiscard]] std::string bar_cursor() const;
  [[nodiscard]] bool has_cursor_shapes() const {
    return !cursor_style.empty() && !cursor_style_reset.empty();
  }
};

// Drops terminfo delay marks ("$<5>", "$<2*/>"): they are padding for hardware
// terminals and would otherwise be printed literally.
[[nodiscard]] std::string strip_padding(std::string_view capability);

// Whether the terminal takes UTF-8, from the locale variables in the order the C
// library consults them (LC_ALL, LC_CTYPE, LANG; the first set one decides).
[[nodiscard]] bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang);
[[nodiscard]] bool environment_locale_is_utf8();

}  // namespace varn
