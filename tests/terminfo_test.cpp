/*
 * Reads terminfo entries by type name, queries their strings and flags, and then expands and scans
 * parameter templates written out as literals. The entry tests depend on the installed terminfo
 * database holding xterm-256color and linux; the template tests need no entry. Scanning yields the
 * highest parameter used and whether one is read as text, and from these follows whether numbers
 * alone may fill the template.
 */
#include "console/terminfo.hpp"

#include <gtest/gtest.h>

// Only for cur_term: the check that reading an entry leaves the library as it was.
#include <term.h>

namespace varn {
namespace {

TEST(TerminfoEntry, ReadsAnEntryAndLeavesTheCurrentTerminalAsItWas) {
  TERMINAL* const before = cur_term;
  {
    const auto entry = TerminfoEntry::read("xterm-256color");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(cur_term, before);
    EXPECT_EQ(entry->string("khome"), "\x1bOH");
    // A name the entry lacks and a name of another kind both give the empty string, so the result
    // does not tell them apart.
    EXPECT_EQ(entry->string("no-such-capability"), "");
    EXPECT_EQ(entry->string("am"), "");  // a flag, not a string
    EXPECT_TRUE(entry->flag("am"));
    EXPECT_FALSE(entry->flag("no-such-capability"));
    EXPECT_EQ(cur_term, before);
  }
  // The entry is destroyed by now, so this covers its release as well as the reading.
  EXPECT_EQ(cur_term, before);
  // The cast is needed: a bare nullptr beside the literals would leave the list without a single
  // element type.
  for (const char* type : {static_cast<const char*>(nullptr), "", "no-such-terminal-here"}) {
    EXPECT_FALSE(TerminfoEntry::read(type).has_value()) << (type == nullptr ? "null" : type);
    EXPECT_EQ(cur_term, before);
  }
}

TEST(TerminfoEntry, TwoEntriesAnswerEachForItsOwnType) {
  const auto xterm = TerminfoEntry::read("xterm-256color");
  const auto linux_console = TerminfoEntry::read("linux");
  ASSERT_TRUE(xterm.has_value() && linux_console.has_value());
  // Both entries are alive here, so an answer drawn from whichever was read last would fail for
  // xterm.
  EXPECT_EQ(xterm->string("kend"), "\x1bOF");
  EXPECT_EQ(linux_console->string("kend"), "\x1b[4~");
}

TEST(TerminfoEntry, ExpandsATemplateWithTwoParameters) {
  // %i adds one to both numbers, turning zero-based 4 and 9 into 5 and 10.
  EXPECT_EQ(expand_parameters("\x1b[%i%p1%d;%p2%dH", 4, 9), "\x1b[5;10H");
  EXPECT_EQ(expand_parameters("\x1b[%i%p1%d;%p2%dr", 0, 23), "\x1b[1;24r");
  // The library would fetch a pointer for %s and crash on the number given.
  EXPECT_EQ(expand_parameters("\x1b[%p1%s;%p2%dH", 4, 9), "");
  EXPECT_EQ(expand_parameters("\x1b[%p3%d;%p2%dH", 4, 9), "") << "a third parameter";
}

TEST(TerminfoEntry, TellsWhatATemplateDoesWithItsParameters) {
  struct Case {
    const char* name;
    const char* capability;
    int highest;
    bool reads_text;
  };
  for (const Case& c : {
           Case{"xterm cup", "\x1b[%i%p1%d;%p2%dH", 2, false},
           Case{"padding", "\x1b[%i%p1%d;%p2%dH$<5>", 2, false},
           Case{"printf forms", "%p1%02d%p2%:-3d%p2% x%p1%#o%p2%.2X", 2, false},
           Case{"conditions and arithmetic",
                "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, false},
           Case{"variables and constants", "%p1%Pa%ga%'s'%c%{115}%c%d", 1, false},
           Case{"a percent sign before s", "%p1%d%%s", 1, false},
           Case{"no parameters", "\x1b[H\x1b[2J", 0, false},
           Case{"the string cup", "\x1b[%p1%s;%p2%dH", 2, true},
           Case{"a printf form of s", "\x1b[%p1%:-10s;%p2%dH", 2, true},
           Case{"a width before s", "%p1%5s", 1, true},
           Case{"a length", "%p1%l%d", 1, true},
           Case{"the ninth parameter", "%p9%d", 9, false},
           Case{"a lone percent at the end", "%p1%d%", 1, false},
       }) {
    const ParameterUse use = scan_parameters(c.capability);
    EXPECT_EQ(use.highest, c.highest) << c.name;
    EXPECT_EQ(use.reads_text, c.reads_text) << c.name;
    // With two numbers on offer, "%p9%d" is refused for its highest of 9, the string cup for
    // reading text despite its highest of 2.
    EXPECT_EQ(takes_numbers(c.capability, 2), !c.reads_text && c.highest <= 2) << c.name;
  }
}

}  // namespace
}  // namespace varn
