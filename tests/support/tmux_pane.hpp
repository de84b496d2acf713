#pragma once
// A real terminal emulator for tests: a private tmux server runs one program in
// one pane of a given size; keys go in with send-keys, the screen and the cursor
// come back through capture-pane and display. tmux makes its own terminal, so this
// runs without one (CI), and each pane's server lives in a directory of its own,
// so panes run in parallel.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_output.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {

namespace tmux_detail {

// Runs a program and returns its standard output. The child keeps only its
// standard descriptors, so no tmux server holds on to the test's files.
inline std::string run(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    closefrom(STDERR_FILENO + 1);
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
  while ((n = read(out[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return text;
}

// One word for sh, whatever it holds.
inline std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace tmux_detail

// The built program (or launch.program) for a pane: the launcher's environment and
// command line (tests/support/program_run.hpp), its home and its missing printer in
// the pane's directory. "{dir}" in any word stands for that directory.
inline std::vector<std::string> pane_command(const std::vector<std::string>& args = {},
                                             const Launch& launch = {}) {
  return terminal_command(args, launch, "{dir}");
}

// The pane at one moment: its rows (trailing blanks removed) and its cursor, taken
// by one tmux command list, so that no output of the program falls in between.
struct PaneSnapshot {
  std::vector<std::string> rows;
  std::string cursor;  // "column,row", counted from 1
  bool cursor_visible = false;
};

inline std::string numbered_rows(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i)
    text += std::to_string(i + 1) + "|" + rows[i] + "\n";
  return text;
}

// One tmux server with one pane that runs a program inside a shell, which records
// the terminal's settings (stty -g) before and after it, the program's process id
// and its exit status.
class TmuxPane {
 public:
  // "{dir}" in a word of the command stands for the pane's own scratch directory.
  // The server's socket lies in the pane's own directory: private, and removed with it.
  TmuxPane(const std::string& name, std::vector<std::string> command, int columns = 80,
           int rows = 25)
      : scratch_(name), dir_(scratch_.path()) {
    if (dir_.empty()) return;
    socket_ = (dir_ / "tmux.socket").string();
    std::filesystem::create_directory(dir_ / "home");
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
    const std::string d = tmux_detail::quoted(dir_.string());
    std::string program;
    for (std::string& word : command) {
      for (std::size_t at; (at = word.find("{dir}")) != std::string::npos;)
        word.replace(at, 5, dir_.string());
      program += " " + tmux_detail::quoted(word);
    }
    // The inner shell writes its own id and then becomes the program.
    const std::string script =
        "stty -g > " + d + "/before; sh -c 'echo $$ > \"$0\"; exec \"$@\"' " + d + "/program.pid" +
        program + "; echo $? > " + d + "/rc.tmp; stty -g > " + d + "/after; mv " + d + "/rc.tmp " +
        d + "/rc; exec sleep 600";
    // From a file: a command line of the whole environment may pass what one tmux
    // message carries.
    std::ofstream(dir_ / "pane.sh") << script << "\n";
    tmux({"-f", (dir_ / "tmux.conf").string(), "new-session", "-d", "-s", "t", "-x",
          std::to_string(columns), "-y", std::to_string(rows), "sh", (dir_ / "pane.sh").string()});
  }
  ~TmuxPane() { tmux({"kill-server"}); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Text typed as it is, and keys by their tmux names (Left, BSpace, C-c, ...).
  void type(const std::string& text) const { tmux({"send-keys", "-t", "t", "-l", text}); }
  void keys(const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"send-keys", "-t", "t"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
  }

  [[nodiscard]] PaneSnapshot snapshot() const {
    std::istringstream out(tmux({"capture-pane", "-p", "-t", "t", ";", "display", "-p", "-t", "t",
                                 "#{cursor_x} #{cursor_y} #{cursor_flag}"}));
    PaneSnapshot s;
    std::string line;
    while (std::getline(out, line))
      s.rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    if (s.rows.empty()) return s;
    std::istringstream cursor(s.rows.back());
    s.rows.pop_back();
    int x = 0, y = 0, flag = 0;
    cursor >> x >> y >> flag;
    s.cursor = std::to_string(x + 1) + "," + std::to_string(y + 1);
    s.cursor_visible = flag == 1;
    return s;
  }
  // Row 1 to 25 as the pane shows it, trailing blanks removed.
  [[nodiscard]] std::string row(int number) const {
    const std::vector<std::string> rows = snapshot().rows;
    return number >= 1 && static_cast<std::size_t>(number) <= rows.size()
               ? rows[static_cast<std::size_t>(number) - 1]
               : std::string();
  }
  [[nodiscard]] std::string screen() const { return numbered_rows(snapshot().rows); }
  // Some row of the pane holds the text.
  [[nodiscard]] bool shows(const std::string& text) const {
    const std::vector<std::string> rows = snapshot().rows;
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }
  // A new size for the pane's window, as a person dragging its corner makes.
  void resize(int columns, int rows) const {
    tmux({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  }
  // From now on every byte the program writes to the pane is appended to the file.
  void record_output(const std::filesystem::path& path) const {
    tmux({"pipe-pane", "-O", "-t", "t", "cat >> " + tmux_detail::quoted(path.string())});
  }
  // The rows that have left the pane: scrolled off its top, or pushed into the
  // history when the whole screen was cleared.
  [[nodiscard]] std::string history() const {
    return tmux({"capture-pane", "-p", "-t", "t", "-S", "-", "-E", "-1"});
  }
  [[nodiscard]] std::string format(const std::string& f) const {
    std::string s = tmux({"display", "-p", "-t", "t", f});
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Column and row from 1, as the screen counts them.
  [[nodiscard]] std::string cursor() const { return snapshot().cursor; }

  [[nodiscard]] bool ended() const { return std::filesystem::exists(dir_ / "rc"); }
  [[nodiscard]] std::string exit_status() const { return read_text_file(dir_ / "rc"); }
  [[nodiscard]] std::string settings_before() const { return read_text_file(dir_ / "before"); }
  [[nodiscard]] std::string settings_after() const { return read_text_file(dir_ / "after"); }
  // The program's process id once it runs, else 0.
  [[nodiscard]] pid_t program_pid() const {
    return static_cast<pid_t>(
        std::strtol(read_text_file(dir_ / "program.pid").c_str(), nullptr, 10));
  }
  [[nodiscard]] std::filesystem::path file(const std::string& name) const { return dir_ / name; }

 private:
  std::string tmux(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"tmux", "-S", socket_};
    all.insert(all.end(), args.begin(), args.end());
    return tmux_detail::run(all);
  }

  ScratchDir scratch_;
  std::filesystem::path dir_;
  std::string socket_;
};

// Answers the transmit and the receive prompt of a high-band pass (450.0125 and
// 460.0125 MHz), each once it shows, then waits for the chart's key prompt.
inline void enter_high_band_pass(const TmuxPane& pane) {
  for (const auto& entry :
       {std::pair{"ENTER TRANSMIT", "450.0125"}, std::pair{"ENTER RECEIVE", "460.0125"}}) {
    ASSERT_TRUE(eventually([&] { return pane.shows(entry.first); })) << pane.screen();
    pane.type(entry.second);
    pane.keys({"Enter"});
  }
  ASSERT_TRUE(eventually([&] { return pane.shows("(P) TO PRINT"); })) << pane.screen();
}

// After the program's end: the shell's settings as before it, the cursor shown,
// keypad transmit off, and never the alternate screen.
inline void expect_terminal_put_back(const TmuxPane& pane) {
  ASSERT_TRUE(eventually([&] { return pane.ended(); })) << pane.screen();
  EXPECT_FALSE(pane.settings_before().empty());
  EXPECT_EQ(pane.settings_after(), pane.settings_before()) << "stty -g after the program";
  EXPECT_EQ(pane.format("#{cursor_flag} #{keypad_cursor_flag} #{alternate_on}"), "1 0 0")
      << "cursor shown, keypad transmit off, never the alternate screen";
}

#define EXPECT_SCREEN(pane, condition)                                             \
  EXPECT_TRUE(::varn::eventually([&] { return condition; })) << #condition << "\n" \
                                                             << (pane).screen()

}  // namespace varn
