/*
 * Checks how the terminal's control strings are obtained: loading them from terminfo by terminal
 * name, falling back to built-in templates, stripping padding marks and deciding from the locale
 * variables whether text is UTF-8. The loading tests look at what the strings expand to, for
 * example the bytes of a move to row 5, column 10, so an unusable template shows up as wrong
 * output. One test points TERMINFO at a private directory for a single load and clears it before
 * the next. The other tests pass plain values in a table and touch no global state.
 */
#include "console/screen/terminal_caps.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/support/private_terminfo.hpp"

// Only for cur_term; its capability macros would rewrite the field names below.
#include <term.h>
#undef clear_screen
#undef cursor_address

namespace varn {
namespace {

TEST(TerminalCaps, LoadsTheTerminfoEntryAndLeavesTheLibraryAsItWas) {
  struct Case {
    const char* term;
    bool found;
    std::string move_5_10;
    std::string region;
    bool delayed_wrap;
    std::string keypad;
  };
  // The unknown terminal must give found == false, yet its expected strings equal those of
  // xterm-256color: a failed lookup still yields usable capabilities.
  for (const Case& c :
       {Case{"xterm-256color", true, "\x1b[5;10H", "\x1b[1;24r", true, "\x1b[?1h\x1b="},
        Case{"linux", true, "\x1b[5;10H", "\x1b[1;24r", true, ""},
        Case{"no-such-terminal-here", false, "\x1b[5;10H", "\x1b[1;24r", true, "\x1b[?1h\x1b="}}) {
    // cur_term is the terminfo library's global current entry; a load that left its own entry
    // there would change what other users of the library see.
    TERMINAL* const before = cur_term;
    // Starts as the opposite of the expected value, so the check below fails if load leaves the
    // flag unwritten.
    bool found = !c.found;
    const TerminalCaps caps = TerminalCaps::load(c.term, &found);
    EXPECT_EQ(cur_term, before) << c.term;
    EXPECT_EQ(found, c.found) << c.term;
    EXPECT_EQ(caps.move_to(5, 10), c.move_5_10) << c.term;
    EXPECT_EQ(caps.set_scroll_region(1, 24), c.region) << c.term;
    EXPECT_EQ(caps.delayed_wrap, c.delayed_wrap) << c.term;
    EXPECT_EQ(caps.keypad_transmit, c.keypad) << c.term;
    EXPECT_FALSE(caps.clear_screen.empty()) << c.term;
  }
}

// An entry whose cup and csr would take a text keeps xterm's templates for those
// two, one whose Ss would is taken to have none, and its own strings serve the rest.
TEST(TerminalCaps, TemplatesThatTakeATextFallBackToTheBuiltInOnes) {
  const PrivateTerminfo terminfo(text_template_source);
  ASSERT_TRUE(terminfo.ok());
  ASSERT_EQ(setenv("TERMINFO", terminfo.directory().c_str(), 1), 0);
  bool found = false;
  const TerminalCaps caps = TerminalCaps::load(text_template_terminal, &found);
  // Cleared before the checks because the last of them loads xterm-256color, which should come
  // from the usual terminfo places and not from the private directory.
  unsetenv("TERMINFO");
  EXPECT_TRUE(found);
  EXPECT_EQ(caps.cursor_address, TerminalCaps::xterm().cursor_address);
  EXPECT_EQ(caps.scroll_region, TerminalCaps::xterm().scroll_region);
  EXPECT_EQ(caps.move_to(5, 10), "\x1b[5;10H");
  EXPECT_EQ(caps.set_scroll_region(1, 24), "\x1b[1;24r");
  EXPECT_EQ(caps.cursor_style, "") << "no shape, as on a terminal without Ss";
  EXPECT_FALSE(caps.has_cursor_shapes());
  EXPECT_EQ(caps.clear_screen, TerminalCaps::load("xterm-256color").clear_screen);
}

TEST(TerminalCaps, PaddingMarksAreDropped) {
  EXPECT_EQ(strip_padding("\x1b[H$<5>\x1b[2J$<2*/>"), "\x1b[H\x1b[2J");
  EXPECT_EQ(strip_padding("$"), "$");
  EXPECT_EQ(strip_padding("a$<unclosed"), "a$<unclosed");
}

TEST(TerminalCaps, Utf8ComesFromTheFirstSetLocaleVariable) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  // LC_ALL=C outranks a UTF-8 LANG; with LC_ALL empty, the ISO-8859-1 LC_CTYPE outranks it too.
  // Both spellings, "UTF-8" and "utf8", count, and with nothing set the answer is false.
  for (const Case& c :
       {Case{nullptr, nullptr, "en_GB.UTF-8", true}, Case{nullptr, nullptr, "C.utf8", true},
        Case{"C", nullptr, "en_GB.UTF-8", false}, Case{"", "de_DE.ISO-8859-1", "C.UTF-8", false},
        Case{nullptr, nullptr, nullptr, false}}) {
    EXPECT_EQ(locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace varn
