#include "app/standard_output.hpp"

#include <gtest/gtest.h>
#include <termios.h>

#include <cstdio>
#include <string>

#include "tests/support/pipe.hpp"
#include "tests/support/pseudo_terminal.hpp"

namespace varn {
namespace {

TEST(StandardOutput, ControlCharactersAreShownAsTheScreenShowsThem) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text and line ends stay", "a b\n", "a b\n"},
      {"C0 controls and DEL", "\x1b]2;x\x07\t\r\x7f.", "?]2;x????."},
      {"a C1 control in UTF-8",
       "\xC2\x9B"
       "2J \xC2\x85",
       "?2J ?"},
      {"a C1 byte of its own, as an 8-bit terminal takes it",
       "\x9B"
       "2J\x80",
       "?2J?"},
      {"other UTF-8 is left as it is", "T\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x93\xBB \xC2\xA0",
       "T\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x93\xBB \xC2\xA0"},
      {"bytes that are not UTF-8, beyond the C1 range, too", "\xE9t\xC3", "\xE9t\xC3"},
      {"a sequence cut short is no character",
       "\xE2\x82"
       "x",
       "\xE2?x"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown_controls(c.text), c.shown) << c.what;
}

// A name written to a terminal shows as the screen would show it; to a file (a
// script's output) it keeps its bytes.
TEST(StandardOutput, AStreamedAnswerShowsControlsAtATerminalOnly) {
  Pty terminal;
  ASSERT_TRUE(terminal.ok());
  termios raw = terminal.settings();
  cfmakeraw(&raw);
  tcsetattr(terminal.slave(), TCSANOW, &raw);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string text = "1 \x1b]2;PWNED\x07\x1b[2J\n";
  DescriptorStreams at_terminal(terminal.slave(), fileno(file));
  at_terminal.out(text);
  EXPECT_EQ(terminal.drain(), "1 ?]2;PWNED??[2J\n");
  DescriptorStreams to_file(fileno(file), terminal.slave());
  to_file.out(text);
  to_file.err(text);
  EXPECT_EQ(terminal.drain(), "1 ?]2;PWNED??[2J\n") << "standard error, whatever it is";
  // Printable text and line ends as they are; letters of several bytes kept, a C1 control
  // shown; a tab is a control too.
  to_file.err("plain: 146.52 MHz\nnext\n");
  EXPECT_EQ(terminal.drain(), "plain: 146.52 MHz\nnext\n");
  to_file.err("caf\xC3\xA9 \xC2\x9B x\ty\n");
  EXPECT_EQ(terminal.drain(), "caf\xC3\xA9 ? x?y\n");
  std::rewind(file);
  std::string written(64, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), file));
  EXPECT_EQ(written, text);
  std::fclose(file);
}

// Only a regular file that standard error does not also write into may take the
// output in pieces that cut a row: a terminal, a pipe or the shared file of 2>&1 may not.
TEST(StandardOutput, ItsOwnFileIsARegularFileApartFromStandardError) {
  Pty terminal;
  ASSERT_TRUE(terminal.ok());
  Pipe pipe;
  std::FILE* file = std::tmpfile();
  std::FILE* other = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_NE(other, nullptr);
  const int shared = dup(fileno(file));  // 2>&1: the same file through another descriptor
  struct Case {
    const char* what;
    int out;
    int err;
    bool own;
  };
  const Case cases[] = {
      {"a file, standard error another file", fileno(file), fileno(other), true},
      {"a file, standard error at a terminal", fileno(file), terminal.slave(), true},
      {"a file that standard error writes into too", fileno(file), shared, false},
      {"the very same descriptor", fileno(file), fileno(file), false},
      {"a terminal", terminal.slave(), fileno(other), false},
      {"a pipe", pipe.write_end(), fileno(other), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescriptorStreams(c.out, c.err).out_is_own_file(), c.own) << c.what;
  }
  close(shared);
  std::fclose(other);
  std::fclose(file);
}

}  // namespace
}  // namespace varn
