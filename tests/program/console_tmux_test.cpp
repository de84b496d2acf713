// The console layer end to end in a real terminal emulator: tmux runs the console
// driver in an 80 x 25 pane on a private server (tests/support/tmux_pane.hpp).

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tmux_pane.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;

// The console driver in a pane, started as the program is; "{dir}" in its arguments is
// the pane's directory.
class DriverPane : public TmuxPane {
 public:
  explicit DriverPane(const std::vector<std::string>& args, int columns = 80, int rows = 25)
      : TmuxPane("varn-console-test", pane_command(args, {.program = VARN_CONSOLE_DRIVER}), columns,
                 rows) {}
};

TEST(ConsoleInTmux, EditedEntryRejectedEntryAndKeyWait) {
  DriverPane pane({"entry"});
  EXPECT_SCREEN(pane, pane.row(10) == "VALUE?" && pane.cursor() == "8,10");
  EXPECT_EQ(pane.row(1), "CONSOLE DRIVER");

  pane.type("146,5");
  pane.keys({"Enter"});
  EXPECT_SCREEN(pane, pane.row(12) == "Redo from start" && pane.row(13) == "VALUE?" &&
                          pane.cursor() == "8,13");
  EXPECT_EQ(pane.row(10), "VALUE? 146,5");
  EXPECT_EQ(pane.row(11), "");

  // "12 345", two Left and Del: "12 35"; Backspace: "12 5"; Ctrl+Left to the word
  // "12"; Ins and 7: "712 5"; Home (overwrite again) and "-": "-12 5".
  pane.type("12 345");
  pane.keys({"Left", "Left", "DC", "BSpace", "C-Left", "IC", "7", "Home", "-"});
  EXPECT_SCREEN(pane, pane.row(13) == "VALUE? -12 5" && pane.cursor() == "9,13");

  pane.keys({"Enter"});
  EXPECT_SCREEN(pane, pane.row(14) == "GOT-125" && pane.row(15) == "KEY?");
  pane.keys({"F1"});
  EXPECT_SCREEN(pane, pane.row(15) == "KEY?KEY 0,59");
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), "0\n");
}

TEST(ConsoleInTmux, LineEndOnRow24ScrollsAndRow25Stays) {
  DriverPane pane({"scroll"});
  EXPECT_SCREEN(pane, pane.row(24) == "ROW 24" && pane.row(25) == "STATUS ROW 25");
  EXPECT_EQ(pane.row(1), "ROW 1");
  pane.type("x");
  EXPECT_SCREEN(pane, pane.row(24) == "NEW 24");
  EXPECT_EQ(pane.row(1), "ROW 2");
  EXPECT_EQ(pane.row(23), "ROW 24");
  EXPECT_EQ(pane.row(25), "STATUS ROW 25");
  EXPECT_EQ(pane.cursor(), "7,24");
  pane.type("y");
  expect_terminal_put_back(pane);
}

TEST(ConsoleInTmux, CtrlCBreaksTheEntry) {
  DriverPane pane({"entry"});
  EXPECT_SCREEN(pane, pane.row(10) == "VALUE?");
  pane.type("12");
  pane.keys({"Left", "C-c"});
  EXPECT_SCREEN(pane, pane.row(10) == "VALUE? 12*Break*");
  expect_terminal_put_back(pane);
}

TEST(ConsoleInTmux, SigtermPutsTheTerminalBack) {
  DriverPane pane({"wait", "{dir}/pid"});
  EXPECT_SCREEN(pane, pane.row(1) == "WAITING" && fs::exists(pane.file("pid")));
  const pid_t driver =
      static_cast<pid_t>(std::strtol(read_text_file(pane.file("pid")).c_str(), nullptr, 10));
  ASSERT_GT(driver, 0);
  EXPECT_EQ(pane.format("#{keypad_cursor_flag}"), "1")
      << "keypad transmit on while the driver runs";
  ASSERT_EQ(kill(driver, SIGTERM), 0);
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), std::to_string(128 + SIGTERM) + "\n")
      << "ended by the signal itself";
}

}  // namespace
}  // namespace varn
