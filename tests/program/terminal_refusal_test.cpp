// A terminal that cannot show the screen is refused at start: a line on standard
// error, exit status 1, and not one byte written to the terminal, its settings as
// they were. A run whose standard output is not the terminal goes on as always.

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/support/private_terminfo.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/pseudo_terminal.hpp"

namespace varn {
namespace {

// A printing terminal: it moves down and back, and has no cursor addressing.
const std::string teletype_source =
    "varn-teletype|a terminal that prints and cannot address its cursor,\n"
    "\tam, cols#80, lines#24, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n";

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(TerminalRefusal, ATerminalWithoutCursorAddressingIsRefusedUntouched) {
  const PrivateTerminfo terminfo(teletype_source);
  ASSERT_TRUE(terminfo.ok());
  struct Case {
    const char* name;
    std::string term;
    int columns;
    int rows;
    std::string err;
  };
  const Case cases[] = {
      {"TERM=dumb", "dumb", 80, 25,
       "varn: needs a terminal that can place the cursor, TERM=dumb cannot\n"},
      {"an entry without cup", "varn-teletype", 132, 66,
       "varn: needs a terminal that can place the cursor, TERM=varn-teletype cannot\n"},
      {"too small, as before", "xterm", 70, 20,
       "varn: needs a terminal of at least 80x24, this one is 70x20\n"},
  };
  for (const Case& c : cases) {
    Pty terminal;
    ASSERT_TRUE(terminal.ok());
    terminal.set_size(c.columns, c.rows);
    const termios before = terminal.settings();
    const std::string slave = ttyname(terminal.slave());
    const ProgramEnd end =
        run_program({}, {.in = Input::file(slave),
                         .out = Output::path(slave),
                         .env = {{"TERM", c.term}, {"TERMINFO", terminfo.directory()}}});
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.err, c.err) << c.name;
    EXPECT_EQ(terminal.drain(), "") << c.name << ": no byte reached the terminal";
    EXPECT_TRUE(same_settings(terminal.settings(), before)) << c.name;
  }
}

// A transcript run (standard output to a file, the keyboard's terminal the screen)
// would draw on that terminal: it is refused the same way.
TEST(TerminalRefusal, ATranscriptAtADumbTerminalIsRefusedToo) {
  Pty terminal;
  ASSERT_TRUE(terminal.ok());
  terminal.set_size(80, 25);
  const termios before = terminal.settings();
  const ProgramEnd end =
      run_program({}, {.in = Input::file(ttyname(terminal.slave())), .env = {{"TERM", "dumb"}}});
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.err, "varn: needs a terminal that can place the cursor, TERM=dumb cannot\n");
  EXPECT_EQ(end.out, "");
  EXPECT_EQ(terminal.drain(), "") << "no byte reached the terminal";
  EXPECT_TRUE(same_settings(terminal.settings(), before));
}

// A filter run at the same terminal type: the stream as always.
TEST(TerminalRefusal, AFilterRunIsNotRefused) {
  const std::string keys = "450.0125\n460.0125\n\n0\n";
  const ProgramEnd xterm = run_program({}, {.in = Input::bytes(keys), .env = {{"TERM", "xterm"}}});
  const ProgramEnd dumb = run_program({}, {.in = Input::bytes(keys), .env = {{"TERM", "dumb"}}});
  EXPECT_EQ(dumb.status, 0);
  EXPECT_EQ(dumb.err, "");
  EXPECT_EQ(dumb.out, xterm.out);
  EXPECT_NE(dumb.out.find("OPEN N"), std::string::npos);
}

}  // namespace
}  // namespace varn
