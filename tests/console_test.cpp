/*
 * Drives a Console through descriptors that the test holds at the other end, and checks the values
 * it returns, the rows and cursor of its screen model, the bytes it writes and the RunFailure it
 * raises. A test queues the key bytes in a Pipe, takes the stream set from bytes_to_model(),
 * changes the fields it is about, and then builds the Console from it. Output collects in the
 * console until it waits for input or is flushed, so tests of written bytes have to reach one of
 * these before they look. Rows and columns count from 1, on a screen of 25 by 80.
 */
#include "console/console.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/run_failure.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/pipe.hpp"
#include "tests/support/pseudo_terminal.hpp"

namespace varn {
namespace {

// Leading blanks stay, since they show the column a text begins in. A row of nothing but blanks
// gives npos and becomes the empty string.
std::string trimmed(std::string_view row) {
  const auto end = row.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : row.substr(0, end + 1));
}

// Redirected input, the screen in the model only (as under CI).
ConsoleStreams bytes_to_model(const Pipe& input) {
  // The stream set holds the descriptor and not the Pipe, so a caller keeps the Pipe in a variable
  // declared before the Console.
  ConsoleStreams s;
  s.input_fd = input.read_end();
  s.input_is_keyboard = false;
  s.output_is_screen = true;
  s.screen_fd = -1;
  return s;
}

// ---- input_number -----------------------------------------------------------------

TEST(ConsoleInput, RejectedEntryLeavesItsRowsAndAsksAgain) {
  struct Case {
    const char* entry;
    std::vector<std::string> rows_from_10;
  };
  // 1E309 is beyond the largest double, about 1.8E308, and so gets a line of its own before the
  // prompt returns.
  for (const Case& c :
       {Case{"146,5", {"ENTER? 146,5", "", "Redo from start", "ENTER? 7"}},
        Case{"1E309", {"ENTER? 1E309", "", "Overflow", "Redo from start", "ENTER? 7"}},
        Case{"5.5%", {"ENTER? 5.5%", "", "Type mismatch", "Redo from start", "ENTER? 7"}}}) {
    // Both entries are queued at once: the rejected one, then the 7 that answers the second
    // prompt.
    const Pipe input(std::string(c.entry) + "\r7\r");
    Console console(bytes_to_model(input));
    console.locate(10, 1);
    EXPECT_EQ(console.input_number("ENTER"), 7.0) << c.entry;
    for (std::size_t i = 0; i < c.rows_from_10.size(); ++i) {
      EXPECT_EQ(trimmed(console.screen().row_text(10 + static_cast<int>(i))), c.rows_from_10[i])
          << c.entry << ", row " << 10 + i;
    }
    // The accepted entry ends its row, so the cursor is in the row after the last one listed: four
    // rows from 10 fill 10 to 13 and leave it in 14.
    EXPECT_EQ(console.screen().cursor_row(), 10 + static_cast<int>(c.rows_from_10.size()));
    EXPECT_EQ(console.screen().cursor_column(), 1);
  }
}

TEST(ConsoleInput, PromptIsWrittenWithoutTheLineFitRule) {
  const Pipe input("1\r");
  Console console(bytes_to_model(input));
  // ABCDE takes columns 75 to 79 and the question mark column 80. The blank after it wraps to row
  // 4, column 1, which puts the typed 1 in column 2.
  console.locate(3, 75);
  EXPECT_EQ(console.input_number("ABCDE"), 1.0);
  EXPECT_EQ(trimmed(console.screen().row_text(3)), std::string(74, ' ') + "ABCDE?");
  EXPECT_EQ(console.screen().row_text(4).substr(0, 2), " 1");
}

TEST(ConsoleInput, EndOfInputAndBreak) {
  struct Case {
    const char* name;
    std::string bytes;
    RunFailure::Kind kind;
    const char* message;
  };
  // Digits without a CR are no entry: the 12 is dropped and the end of input is reported just as
  // with no digits.
  for (const Case& c :
       {Case{"end of input in an entry", "12", RunFailure::Kind::Error, "Input past end of file"},
        Case{"end of input before an entry", "", RunFailure::Kind::Error, "Input past end of file"},
        Case{"Ctrl+C", "12\x03", RunFailure::Kind::Break, ""}}) {
    const Pipe input(c.bytes);
    Console console(bytes_to_model(input));
    // The failure carries the source line of the call to the console, so that call has to stay on
    // the line directly below this one.
    const int line = __LINE__ + 1;
    const std::optional<RunFailure> failure = failure_of([&] { (void)console.input_number("N"); });
    ASSERT_TRUE(failure.has_value()) << c.name << ": no failure";
    EXPECT_EQ(failure->kind(), c.kind) << c.name;
    EXPECT_EQ(failure->message(), c.message) << c.name;
    EXPECT_EQ(failure->where().line(), static_cast<std::uint_least32_t>(line))
        << c.name << ": the caller's place";
    if (c.kind == RunFailure::Kind::Break) {
      EXPECT_EQ(trimmed(console.screen().row_text(1)), "N? 12");
      // "N? 12" fills five columns, so the cursor is in the sixth and the break has not ended the
      // row.
      EXPECT_EQ(console.screen().cursor_column(), 6) << "right after the text";
    }
  }
}

TEST(ConsoleInput, EditingKeysFromATerminal) {
  struct Case {
    const char* name;
    std::string bytes;
    double value;
  };
  const std::string left = "\x1b[D", home = "\x1b[H", ins = "\x1b[2~", del = "\x1b[3~",
                    ctrl_left = "\x1b[1;5D";
  // In the third case two Lefts reach the 3 of 1234, Del leaves 124 with the cursor on the 4, and
  // Backspace takes the 2, which gives 14. In the last, Ctrl+Left goes to the 3, the 5 overwrites
  // it, and "12 54" reads as 1254 because blanks within a number don't count.
  for (const Case& c : {Case{"overwrite after Left", "12" + left + "3\r", 13},
                        Case{"insert after Home", "23" + home + ins + "1\r", 123},
                        Case{"Del and Backspace", "1234" + left + left + del + "\x7f" + "\r", 14},
                        Case{"Ctrl+Left to the word", "12 34" + ctrl_left + "5\r", 1254}}) {
    const Pipe input(c.bytes);
    ConsoleStreams s = bytes_to_model(input);
    // The editing keys arrive as escape sequences, so the input is declared a keyboard and given a
    // terminal type.
    s.input_is_keyboard = true;
    s.term = "xterm-256color";
    Console console(s);
    EXPECT_EQ(console.input_number(""), c.value) << c.name;
  }
}

// ---- Redirected standard output -----------------------------------------------------

// The stream gets the texts alone; the screen model gets them at their places, as a
// terminal that shows the screen (a transcript) needs them.
TEST(ConsoleRedirected, OutputGoesToTheStreamAndToTheScreen) {
  // CR LF ends the first entry as one line end. The lone LF that follows ends an empty entry,
  // which reads as 0.
  const Pipe input("146.5\r\n\n");
  Pipe output;
  ConsoleStreams s = bytes_to_model(input);
  s.output_is_screen = false;
  s.output_fd = output.write_end();
  Console console(s);
  console.clear_screen();
  console.locate(5, 5);
  console.print_text("TITLE", true);
  EXPECT_EQ(console.input_number("TX "), 146.5);
  EXPECT_EQ(console.input_number("RX"), 0.0);
  console.print_number(-2.5);
  console.print_number(3, true);
  console.flush();
  // A number is written with a blank or a minus before it and a blank after it, so -2.5 and 3
  // stand two blanks apart. The four blanks before TITLE come from locate() and are missing here,
  // but present in the model's row below.
  EXPECT_EQ(output.drain(), "TITLE\r\nTX ? \r\nRX? \r\n-2.5  3 \r\n")
      << "no entry echo, CR LF line ends";
  const std::vector<std::string> rows = {"", "", "", "", "    TITLE", "TX ?", "RX?", "-2.5  3"};
  for (int row = 1; row <= 25; ++row) {
    const std::size_t i = static_cast<std::size_t>(row - 1);
    EXPECT_EQ(trimmed(console.screen().row_text(row)), i < rows.size() ? rows[i] : "")
        << "row " << row;
  }
  EXPECT_EQ(console.screen().cursor_row(), 9);
  EXPECT_EQ(console.screen().cursor_column(), 1);
  EXPECT_FALSE(console.interactive());
}

// A write error on standard output ends the run: the first flush after it raises a
// Quiet failure that says why; from then on nothing more is written or raised.
TEST(ConsoleRedirected, WriteErrorOnStandardOutputRaisesOnceWithItsReason) {
  const Pipe input("1\r");
  // On Linux each write to /dev/full fails with ENOSPC, while opening it succeeds.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ConsoleStreams s = bytes_to_model(input);
  s.output_is_screen = false;
  s.output_fd = full;
  Console console(s);
  // This only collects the text. The write fails when input_number() flushes before it waits, and
  // so the failure names that call's line.
  console.print_text("TITLE", true);
  EXPECT_FALSE(console.output_lost()) << "nothing written yet";
  const int line = __LINE__ + 1;
  const std::optional<RunFailure> lost = failure_of([&] { (void)console.input_number("N"); });
  ASSERT_TRUE(lost.has_value());
  EXPECT_EQ(lost->kind(), RunFailure::Kind::Quiet);
  EXPECT_EQ(lost->detail(), "standard output: No space left on device");
  EXPECT_EQ(lost->where().line(), static_cast<std::uint_least32_t>(line));
  EXPECT_TRUE(console.output_lost());
  console.print_text("MORE", true);
  EXPECT_FALSE(failure_of([&] { console.flush(); }).has_value()) << "raised once";
  close(full);
}

TEST(ConsoleRedirected, WaitKeyTakesTheNextByteAndEndsQuietly) {
  const Pipe input("5\r\nP");
  Console console(bytes_to_model(input));
  EXPECT_EQ(console.input_number("N"), 5.0);
  EXPECT_EQ(console.wait_key(), "P") << "the LF of the CR LF is no key";
  // At the end of input a wait for a key is a Quiet failure, where input_number() raises an Error;
  // poll_key() raises nothing and returns an empty text.
  const std::optional<RunFailure> failure = failure_of([&] { (void)console.wait_key(); });
  ASSERT_TRUE(failure.has_value()) << "no failure at the end of input";
  EXPECT_EQ(failure->kind(), RunFailure::Kind::Quiet);
  EXPECT_EQ(console.poll_key(), "");
}

// ---- Screen output ---------------------------------------------------------------------

TEST(ConsoleScreen, LocateOutOfRangeFailsAndNothingMoves) {
  const Pipe input("");
  Console console(bytes_to_model(input));
  // The last row is still in range. The call after it sets the place that the refused calls must
  // leave alone.
  console.locate(25, 1);
  console.locate(3, 4);
  for (const auto& [row, column] :
       std::vector<std::pair<int, int>>{{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, 1}, {256, 1}}) {
    const int line = __LINE__ + 1;
    // The line counted is that of the locate() call inside this lambda, not of failure_of() below,
    // so the lambda has to follow directly. The init captures copy the structured bindings, which
    // C++17 doesn't let a lambda capture by name.
    const auto locate = [&console, r = row, c = column] { console.locate(r, c); };
    const std::optional<RunFailure> failure = failure_of(locate);
    ASSERT_TRUE(failure.has_value()) << row << "," << column << " accepted";
    EXPECT_EQ(failure->kind(), RunFailure::Kind::Error);
    EXPECT_EQ(failure->message(), "Illegal function call");
    EXPECT_EQ(failure->where().line(), static_cast<std::uint_least32_t>(line));
    EXPECT_EQ(console.screen().cursor_row(), 3);
    EXPECT_EQ(console.screen().cursor_column(), 4);
  }
}

TEST(ConsoleScreen, BeepChecksItsArgumentsAndRingsOnlyTheTerminal) {
  struct Case {
    int frequency;
    float ticks;
    bool accepted;
    bool rings;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Frequencies from 37 to 32767 ring, and 0 is accepted in silence. Ticks go up to 65535 after
  // rounding, so 65535.4 passes and 65535.5 does not; a minus sign is refused even on zero. A
  // length of 0.02 ticks or less makes no sound and lets the frequency 36 through, while 0.03 is
  // long enough for it to be refused.
  for (const Case& c :
       {Case{2000, 2, true, true}, Case{2000, -1, false, false}, Case{2000, -0.0F, false, false},
        Case{2000, nan, false, false}, Case{2000, 65535, true, true},
        Case{2000, 65535.4F, true, true}, Case{2000, 65535.5F, false, false},
        Case{2000, 65536, false, false}, Case{36, 2, false, false}, Case{37, 2, true, true},
        Case{32767, 2, true, true}, Case{32768, 2, false, false}, Case{0, 2, true, false},
        Case{36, 0, true, false}, Case{36, 0.02F, true, false}, Case{36, 0.03F, false, false},
        Case{-5, 2, false, false}}) {
    const Pipe input("");
    Pipe screen;
    Pipe output;
    ConsoleStreams s = bytes_to_model(input);
    s.output_is_screen = false;
    s.output_fd = output.write_end();
    s.screen_fd = screen.write_end();
    s.term = "xterm-256color";
    Console console(s);
    // Clearing, flushing and draining first takes the bytes of the first drawing out of the pipe,
    // so that what comes after beep() can be compared with the bell alone.
    console.clear_screen();
    console.flush();
    (void)screen.drain();
    const std::optional<RunFailure> failure =
        failure_of([&] { console.beep(c.frequency, c.ticks); });
    const bool accepted = !failure.has_value();
    if (failure) {
      EXPECT_EQ(failure->message(), "Illegal function call");
    }
    console.flush();
    EXPECT_EQ(accepted, c.accepted) << c.frequency << " Hz, " << c.ticks << " ticks";
    EXPECT_EQ(screen.drain() == "\a", c.rings) << c.frequency << " Hz, " << c.ticks << " ticks";
    EXPECT_EQ(output.drain(), "") << "never into standard output";
  }
}

// Each write of the console is one packet of a SOCK_SEQPACKET pair, so the test
// sees how many writes there were.
class Packets {
 public:
  // EXPECT and not ASSERT, because a fatal assertion returns from its function, which GoogleTest
  // doesn't support in a constructor.
  Packets() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends_), 0); }
  ~Packets() {
    close(ends_[0]);
    close(ends_[1]);
  }
  // A copy would close the same two descriptors a second time.
  Packets(const Packets&) = delete;
  Packets& operator=(const Packets&) = delete;
  [[nodiscard]] int write_end() const { return ends_[1]; }
  // The writes so far, one text each.
  [[nodiscard]] std::vector<std::string> take() const {
    std::vector<std::string> packets;
    char buffer[8192];
    for (;;) {
      // Each recv() takes one packet whole, up to the size of the buffer. With none waiting,
      // MSG_DONTWAIT makes it return -1 instead of blocking, and this ends the loop.
      const ssize_t n = recv(ends_[0], buffer, sizeof buffer, MSG_DONTWAIT);
      if (n <= 0) return packets;
      packets.emplace_back(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int ends_[2] = {-1, -1};
};

// What the calls write between two waits leaves in one write per destination,
// when the console is about to wait or is told to flush.
TEST(ConsoleScreen, OutputCollectsUntilTheNextWaitAndLeavesInOneWrite) {
  for (const bool transcript : {false, true}) {
    SCOPED_TRACE(transcript ? "standard output redirected" : "standard output the terminal");
    // The CR ends the entry, and the blank after it is the key for wait_key().
    const Pipe input("7\r ");
    Packets screen;
    Packets output;
    ConsoleStreams s = bytes_to_model(input);
    s.input_is_keyboard = true;
    s.screen_fd = screen.write_end();
    s.output_is_screen = !transcript;
    // Without a transcript both descriptors are the same socket, so a text sent once for the
    // screen and again for standard output would show up as an extra packet.
    s.output_fd = transcript ? output.write_end() : screen.write_end();
    s.term = "xterm-256color";
    Console console(s);
    console.clear_screen();
    console.beep(2000, 2);
    console.print_text("HELLO", true);
    console.print_number(0.5);
    console.end_line();
    EXPECT_TRUE(screen.take().empty()) << "nothing before a wait";
    // The keys are there already: the entry's changes go with the next write.
    EXPECT_EQ(console.input_number("N"), 7.0);
    // The bell, then what the model shows; then the cursor, visible, in its normal
    // shape, where the entry begins.
    EXPECT_EQ(screen.take(),
              std::vector<std::string>{"\a\x1b[H\x1b[2JHELLO\x1b[2;2H.5\x1b[3;1HN?\x1b[3;4H"
                                       "\x1b[?12l\x1b[?25h\x1b[2 q"});
    console.print_text("CHART", true);
    console.locate(23, 6);
    console.print_text("KEY");
    EXPECT_EQ(console.wait_key(), " ");
    // The echoed 7 leads this packet because it was still collected when input_number() returned.
    // The cursor is hidden while a key is awaited.
    EXPECT_EQ(screen.take(), std::vector<std::string>{"7\x1b[4;1HCHART\x1b[23;6HKEY\x1b[?25l"});
    console.write_text("*Break*");
    console.flush();
    EXPECT_EQ(screen.take(), std::vector<std::string>{"*Break*"});
    if (transcript) {
      // The same three flushes as the screen's, with the texts alone: no bell, no cursor moves and
      // no echo of the 7. The locate() before KEY leaves no trace.
      EXPECT_EQ(output.take(),
                (std::vector<std::string>{"HELLO\r\n .5 \r\nN? ", "\r\nCHART\r\nKEY", "*Break*"}));
    }
  }
}

TEST(ConsoleScreen, ResizeRedrawsTheWholeScreen) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  pty.set_size(80, 25);
  // SIGWINCH is ignored by default, so without a session's handler the raise() below would have no
  // effect.
  const TerminalSession session(-1, -1, "", "");  // only for its resize handler
  const Pipe input("");
  ConsoleStreams s = bytes_to_model(input);
  s.screen_fd = pty.slave();
  s.term = "xterm-256color";
  Console console(s);
  console.locate(25, 1);
  console.print_text("STATUS");
  console.locate(1, 1);
  console.print_text("TOP");
  (void)pty.drain();
  pty.set_size(100, 30);
  // raise() returns after the handler has run in this thread, so the resize is known before the
  // next output.
  raise(SIGWINCH);
  console.print_text("!");
  console.flush();
  const std::string bytes = pty.drain();
  // The redraw comes from the model, whose 25 rows don't grow with the terminal's 30, so STATUS is
  // still placed in row 25.
  EXPECT_EQ(bytes.rfind("\x1b[H\x1b[2J", 0), 0U) << "a clear first";
  EXPECT_NE(bytes.find("TOP!"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[25;1HSTATUS"), std::string::npos);
}

TEST(ConsoleScreen, TwoConsolesInOneProcessAreIndependent) {
  const Pipe first_input("1\r");
  const Pipe second_input("2\r");
  Console first(bytes_to_model(first_input));
  Console second(bytes_to_model(second_input));
  first.locate(5, 1);
  // The console built second is read first, so a shared cursor or input would show: its prompt has
  // to stand in row 1 although the other console has moved to row 5.
  EXPECT_EQ(second.input_number("B"), 2.0);
  EXPECT_EQ(first.input_number("A"), 1.0);
  EXPECT_EQ(trimmed(first.screen().row_text(5)), "A? 1");
  EXPECT_EQ(trimmed(second.screen().row_text(1)), "B? 2");
  EXPECT_EQ(trimmed(first.screen().row_text(1)), "");
}

}  // namespace
}  // namespace varn
