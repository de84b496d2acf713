// End to end in a real terminal emulator: tmux runs the console driver in an
// 80 x 25 pane on a private server; keys go in with send-keys, the screen and the
// cursor come back through capture-pane and display. tmux makes its own terminal,
// so this runs without one (CI).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace varn {
namespace {

namespace fs = std::filesystem;

// Runs a program and returns its standard output.
std::string run(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return text;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for a condition that the program in the pane brings about; false after
// ten seconds (the test then fails with what the screen showed).
bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// One tmux server with one pane that runs the driver inside a shell, which records
// the terminal's settings (stty -g) before and after it and its exit status.
class DriverPane {
 public:
  // "{dir}" in driver_args stands for the pane's own scratch directory.
  DriverPane(std::string driver_args, int columns = 80, int rows = 25) {
    // The server's socket lies in the test's own directory: private, and removed
    // with it.
    char dir_template[] = "/tmp/varn-console-test-XXXXXX";
    dir_ = mkdtemp(dir_template);
    socket_ = (dir_ / "tmux.socket").string();
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
    const std::string d = dir_.string();
    for (std::size_t at; (at = driver_args.find("{dir}")) != std::string::npos;) driver_args.replace(at, 5, d);
    const std::string script = "stty -g > " + d + "/before; " VARN_CONSOLE_DRIVER " " + driver_args + "; echo $? > " +
                               d + "/rc.tmp; stty -g > " + d + "/after; mv " + d + "/rc.tmp " + d +
                               "/rc; exec sleep 600";
    run({"tmux", "-S", socket_, "-f", (dir_ / "tmux.conf").string(), "new-session", "-d", "-s", "t", "-x",
         std::to_string(columns), "-y", std::to_string(rows), "sh", "-c", script});
  }
  ~DriverPane() {
    run({"tmux", "-S", socket_, "kill-server"});
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  DriverPane(const DriverPane&) = delete;
  DriverPane& operator=(const DriverPane&) = delete;

  // Text typed as it is, and keys by their tmux names (Left, BSpace, C-c, ...).
  void type(const std::string& text) const { run({"tmux", "-S", socket_, "send-keys", "-t", "t", "-l", text}); }
  void keys(const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"tmux", "-S", socket_, "send-keys", "-t", "t"};
    args.insert(args.end(), names.begin(), names.end());
    run(args);
  }

  // Row 1 to 25 as the pane shows it, trailing blanks removed.
  [[nodiscard]] std::string row(int number) const {
    std::istringstream lines(run({"tmux", "-S", socket_, "capture-pane", "-p", "-t", "t"}));
    std::string line;
    for (int i = 1; std::getline(lines, line); ++i) {
      if (i == number) return line.substr(0, line.find_last_not_of(' ') + 1);
    }
    return {};
  }
  [[nodiscard]] std::string screen() const {
    return run({"tmux", "-S", socket_, "capture-pane", "-p", "-J", "-t", "t"});
  }
  [[nodiscard]] std::string format(const std::string& f) const {
    std::string s = run({"tmux", "-S", socket_, "display", "-p", "-t", "t", f});
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Column and row from 1, as the screen counts them.
  [[nodiscard]] std::string cursor() const {
    std::istringstream in(format("#{cursor_x} #{cursor_y}"));
    int x = 0, y = 0;
    in >> x >> y;
    return std::to_string(x + 1) + "," + std::to_string(y + 1);
  }

  [[nodiscard]] bool ended() const { return fs::exists(dir_ / "rc"); }
  [[nodiscard]] std::string exit_status() const { return read_file(dir_ / "rc"); }
  [[nodiscard]] std::string settings_before() const { return read_file(dir_ / "before"); }
  [[nodiscard]] std::string settings_after() const { return read_file(dir_ / "after"); }
  [[nodiscard]] fs::path file(const std::string& name) const { return dir_ / name; }

 private:
  std::string socket_;
  fs::path dir_;
};

#define EXPECT_SCREEN(pane, condition) \
  EXPECT_TRUE(eventually([&] { return condition; })) << #condition << "\n" << (pane).screen()

void expect_terminal_put_back(const DriverPane& pane) {
  ASSERT_TRUE(eventually([&] { return pane.ended(); })) << pane.screen();
  EXPECT_FALSE(pane.settings_before().empty());
  EXPECT_EQ(pane.settings_after(), pane.settings_before()) << "stty -g after the driver";
  EXPECT_EQ(pane.format("#{cursor_flag} #{keypad_cursor_flag} #{alternate_on}"), "1 0 0")
      << "cursor shown, keypad transmit off, never the alternate screen";
}

TEST(ConsoleInTmux, EditedEntryRejectedEntryAndKeyWait) {
  DriverPane pane("entry");
  EXPECT_SCREEN(pane, pane.row(10) == "VALUE?" && pane.cursor() == "8,10");
  EXPECT_EQ(pane.row(1), "CONSOLE DRIVER");

  pane.type("146,5");
  pane.keys({"Enter"});
  EXPECT_SCREEN(pane, pane.row(12) == "Redo from start" && pane.row(13) == "VALUE?" && pane.cursor() == "8,13");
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
  DriverPane pane("scroll");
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
  DriverPane pane("entry");
  EXPECT_SCREEN(pane, pane.row(10) == "VALUE?");
  pane.type("12");
  pane.keys({"Left", "C-c"});
  EXPECT_SCREEN(pane, pane.row(10) == "VALUE? 12*Break*");
  expect_terminal_put_back(pane);
}

TEST(ConsoleInTmux, SigtermPutsTheTerminalBack) {
  DriverPane pane("wait {dir}/pid");
  EXPECT_SCREEN(pane, pane.row(1) == "WAITING" && fs::exists(pane.file("pid")));
  const pid_t driver = static_cast<pid_t>(std::atol(read_file(pane.file("pid")).c_str()));
  ASSERT_GT(driver, 0);
  EXPECT_EQ(pane.format("#{keypad_cursor_flag}"), "1") << "keypad transmit on while the driver runs";
  ASSERT_EQ(kill(driver, SIGTERM), 0);
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), std::to_string(128 + SIGTERM) + "\n") << "ended by the signal itself";
}

TEST(ConsoleInTmux, TooSmallTerminalIsRefusedUntouched) {
  DriverPane pane("entry", 70, 20);
  ASSERT_TRUE(eventually([&] { return pane.ended(); })) << pane.screen();
  EXPECT_EQ(pane.exit_status(), "1\n");
  EXPECT_EQ(pane.row(1), "varn needs a terminal of 80x24 or more (this one is 70x20)") << pane.screen();
  EXPECT_EQ(pane.settings_after(), pane.settings_before());
}

}  // namespace
}  // namespace varn
