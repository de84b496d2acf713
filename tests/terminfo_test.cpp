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
    EXPECT_EQ(entry->string("no-such-capability"), "");
    EXPECT_EQ(entry->string("am"), "");  // a flag, not a string
    EXPECT_TRUE(entry->flag("am"));
    EXPECT_FALSE(entry->flag("no-such-capability"));
    EXPECT_EQ(cur_term, before);
  }
  EXPECT_EQ(cur_term, before);
  for (const char* type : {static_cast<const char*>(nullptr), "", "no-such-terminal-here"}) {
    EXPECT_FALSE(TerminfoEntry::read(type).has_value()) << (type == nullptr ? "null" : type);
    EXPECT_EQ(cur_term, before);
  }
}

TEST(TerminfoEntry, TwoEntriesAnswerEachForItsOwnType) {
  const auto xterm = TerminfoEntry::read("xterm-256color");
  const auto linux_console = TerminfoEntry::read("linux");
  ASSERT_TRUE(xterm.has_value() && linux_console.has_value());
  EXPECT_EQ(xterm->string("kend"), "\x1bOF");
  EXPECT_EQ(linux_console->string("kend"), "\x1b[4~");
}

TEST(TerminfoEntry, ExpandsATemplateWithTwoParameters) {
  EXPECT_EQ(expand_parameters("\x1b[%i%p1%d;%p2%dH", 4, 9), "\x1b[5;10H");
  EXPECT_EQ(expand_parameters("\x1b[%i%p1%d;%p2%dr", 0, 23), "\x1b[1;24r");
}

}  // namespace
}  // namespace varn
