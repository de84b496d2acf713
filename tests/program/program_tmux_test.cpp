// The finished program in a real terminal emulator: tmux runs it in an 80 x 25
// pane on a private server (tests/support/tmux_pane.hpp). Every screen is compared whole,
// all 25 rows, together with the cursor.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/dialogue_texts.hpp"
#include "tests/support/private_terminfo.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/pseudo_terminal.hpp"
#include "tests/support/tmux_pane.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace dialogue_text;
using Screen = std::vector<std::string>;  // rows 1 to 25, trailing blanks removed

// The program in a pane, its printer named by VARN_PRINTER ("{dir}" is the pane's
// directory); nothing of the caller's environment decides about the printer or
// the start-up echo (tests/support/program_run.hpp). launch: the run's limits and
// further variables.
class ProgramPane : public TmuxPane {
 public:
  explicit ProgramPane(const std::string& printer = "{dir}/no-such-dir/printer", Launch launch = {})
      : TmuxPane("varn-program-test", command(printer, std::move(launch))) {}

 private:
  static std::vector<std::string> command(const std::string& printer, Launch launch) {
    launch.env.insert(launch.env.begin(), {"VARN_PRINTER", printer});
    return pane_command({}, launch);
  }
};

// ---- The documented screens ------------------------------------------------------------

std::string trimmed(std::string row) { return row.erase(row.find_last_not_of(' ') + 1); }

// Writes text into a row of the screen from a column counted from 1.
void put(Screen& screen, int row, int column, const std::string& text) {
  std::string& line = screen.at(static_cast<std::size_t>(row - 1));
  const std::size_t from = static_cast<std::size_t>(column - 1);
  if (line.size() < from + text.size()) line.resize(from + text.size(), ' ');
  line.replace(from, text.size(), text);
  line = trimmed(line);
}

const std::vector<std::string> prompts = {transmit_prompt, receive_prompt, if_prompt, step_prompt};

Screen title_screen() {
  Screen screen(25);
  put(screen, 3, 1, title_row);
  return screen;
}

// Where the cursor waits for the entry of a prompt written on a row.
std::string entry_cursor(const std::string& prompt, int row) {
  return std::to_string(prompt.size() + 1) + "," + std::to_string(row);
}

struct Side {
  std::string n_bits, a_bits;
};

struct ModeCase {
  const char* name;
  std::vector<std::string> entries;  // transmit, receive and, in the low band, IF and step
  std::string header;
  Side tx, rx;
  std::string key_prompt;
};

// Test names show the mode, not the bytes of the case.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

const ModeCase high_band{"HighBand",
                         {"450.0125", "460.0125"},
                         "TRANSMIT  450.0125 MHZ            RECIEVE  460.0125 MHZ",
                         {"1000110010", "100001"},
                         {"1000100100", "010001"},
                         high_band_key_prompt};

// The dialogue with the first `accepted` entries made, waiting at the next prompt.
Screen dialogue_screen(const ModeCase& c, std::size_t accepted) {
  Screen screen = title_screen();
  for (std::size_t i = 0; i <= accepted; ++i) {
    put(screen, 10 + 2 * static_cast<int>(i), 1, prompts[i] + (i < accepted ? c.entries[i] : ""));
  }
  return screen;
}

// The chart: one "OPEN" line per "1" digit, N9 on row 6 down to A0 on row 21.
Screen chart_screen(const ModeCase& c) {
  Screen screen(25);
  put(screen, 3, 1, c.header);
  for (const auto& [side, column] : {std::pair{c.tx, 1}, std::pair{c.rx, 34}}) {
    for (int k = 0; k < 10; ++k) {
      if (side.n_bits.at(static_cast<std::size_t>(k)) == '1') {
        put(screen, 6 + k, column, "    OPEN N " + std::to_string(9 - k));
      }
    }
    for (int k = 0; k < 6; ++k) {
      if (side.a_bits.at(static_cast<std::size_t>(k)) == '1') {
        put(screen, 16 + k, column, "    OPEN A " + std::to_string(5 - k));
      }
    }
  }
  put(screen, 23, 6, c.key_prompt);
  return screen;
}

// The screen after line ends on row 24: rows 1 to 24 move up, row 25 stays.
Screen scrolled(Screen screen, int times) {
  for (int i = 0; i < times; ++i) {
    screen.erase(screen.begin());
    screen.insert(screen.begin() + 23, "");
  }
  return screen;
}

// ---- Watching the pane -----------------------------------------------------------------

// Waits until the pane shows exactly this screen with the cursor at "column,row"
// (and, where given, visible or hidden).
::testing::AssertionResult shows(const TmuxPane& pane, const Screen& expected,
                                 const std::string& cursor,
                                 std::optional<bool> cursor_visible = std::nullopt) {
  PaneSnapshot last;
  const bool shown = eventually([&] {
    last = pane.snapshot();
    return last.rows == expected && last.cursor == cursor &&
           (!cursor_visible || last.cursor_visible == *cursor_visible);
  });
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected, cursor at " << cursor
         << (cursor_visible ? (*cursor_visible ? " (shown)" : " (hidden)") : "") << ":\n"
         << numbered_rows(expected) << "shown, cursor at " << last.cursor
         << (last.cursor_visible ? " (shown)" : " (hidden)") << ":\n"
         << numbered_rows(last.rows);
}

void enter(const TmuxPane& pane, const std::string& entry) {
  pane.type(entry);
  pane.keys({"Enter"});
}

// Makes the entries of one pass, each after its prompt is on the screen, and waits
// for the chart.
::testing::AssertionResult pass_to_chart(const TmuxPane& pane, const ModeCase& c) {
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    ::testing::AssertionResult at_prompt = shows(
        pane, dialogue_screen(c, i), entry_cursor(prompts[i], 10 + 2 * static_cast<int>(i)), true);
    if (!at_prompt) return at_prompt << "at prompt " << i + 1 << " of " << c.name;
    enter(pane, c.entries[i]);
  }
  return shows(pane, chart_screen(c), "1,24") << "the chart of " << c.name;
}

// Long enough for the pause before the last key wait, after which keys typed ahead
// are gone and a new key counts.
constexpr auto beyond_the_pause = 1200ms;

// ---- One pass of each mode -------------------------------------------------------------

class OnePass : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OnePass, ShowsTheChartThenAnyKeyBeginsTheNextPassAndZeroEnds) {
  const ModeCase& c = GetParam();
  ProgramPane pane;
  ASSERT_TRUE(pass_to_chart(pane, c));

  pane.type(" ");
  ASSERT_TRUE(shows(pane, dialogue_screen(c, 0), entry_cursor(transmit_prompt, 10), true))
      << "the next pass";

  // The normal end writes nothing more: the entry stays, the cursor below it.
  enter(pane, "0");
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), "0\n");
  Screen last = title_screen();
  put(last, 10, 1, transmit_prompt + "0");
  EXPECT_TRUE(shows(pane, last, "1,11"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OnePass,
    ::testing::Values(high_band,
                      ModeCase{"Step5k",
                               {"150.05", "155.05", "0", "0"},
                               "TRANSMIT  150.05 MHZ              RECIEVE  155.05 MHZ",
                               {"1011101110", "001010"},
                               {"1011010001", "011110"},
                               low_band_key_prompt},
                      ModeCase{"Step6k25",
                               {"150.00625", "160.00625", "21.4", "6.25"},
                               "TRANSMIT  150.00625 MHZ              RECIEVE  160.00625 MHZ",
                               {"1001011000", "000001"},
                               {"1000101010", "010001"},
                               low_band_key_prompt}),
    [](const ::testing::TestParamInfo<ModeCase>& mode) { return std::string(mode.param.name); });

// ---- Entries ---------------------------------------------------------------------------

TEST(ProgramInTmux, RejectedEntryAsksAgainAndPushesThePromptsDown) {
  ProgramPane pane;
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));
  enter(pane, "146,5");
  Screen screen = title_screen();
  put(screen, 10, 1, transmit_prompt + "146,5");
  put(screen, 12, 1, "Redo from start");
  put(screen, 13, 1, transmit_prompt);
  ASSERT_TRUE(shows(pane, screen, entry_cursor(transmit_prompt, 13), true));

  enter(pane, "450.0125");
  put(screen, 13, 1, transmit_prompt + "450.0125");
  put(screen, 15, 1, receive_prompt);
  EXPECT_TRUE(shows(pane, screen, entry_cursor(receive_prompt, 15), true));
}

// ---- The failure report and the break end ----------------------------------------------

// The failure report of a print from the high-band chart, a message of the printer
// at the report's first write.
std::regex print_failure_report(const std::string& message) {
  return std::regex(message + " in module VARNN    at address 0006:[0-9A-F]{4}");
}

// Waits for that report at its key wait: three line ends on row 24 move the chart
// up by three rows, the report on row 22, the key prompt on row 24.
::testing::AssertionResult shows_print_failure(const TmuxPane& pane, const std::string& message) {
  Screen screen = scrolled(chart_screen(high_band), 3);
  put(screen, 24, 1, hit_any_key);
  const std::regex report = print_failure_report(message);
  PaneSnapshot last;
  const bool reported = eventually([&] {
    last = pane.snapshot();
    if (last.rows.size() != 25 || !std::regex_match(last.rows[21], report)) return false;
    last.rows[21].clear();
    return last.rows == screen && last.cursor == std::to_string(hit_any_key.size() + 1) + ",24";
  });
  if (reported) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no report of " << message << ":\n" << pane.screen();
}

// One pass, a print that fails with the message, and a key after the report: the
// run ends with status 0 and the terminal put back.
void print_to_the_failure_report_and_end(const TmuxPane& pane, const std::string& message) {
  ASSERT_TRUE(pass_to_chart(pane, high_band)) << "status " << pane.exit_status();
  pane.type("p");
  ASSERT_TRUE(shows_print_failure(pane, message));
  std::this_thread::sleep_for(beyond_the_pause);
  pane.type("y");
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), "0\n");
}

TEST(ProgramInTmux, PrinterFailureReportWaitsForOneKeyAfterThePause) {
  ProgramPane pane;  // the printer is a missing path in a missing directory
  ASSERT_TRUE(pass_to_chart(pane, high_band));
  // The x is typed ahead of the report and must not answer its key wait.
  pane.type("px");
  ASSERT_TRUE(shows_print_failure(pane, "Device unavailable"));
  const std::regex report = print_failure_report("Device unavailable");

  std::this_thread::sleep_for(beyond_the_pause);
  ASSERT_FALSE(pane.ended()) << "the key wait goes on\n" << pane.screen();
  pane.type("y");
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), "0\n");
  // Below the report, once the terminal is back: which printer and why, over two rows.
  const PaneSnapshot after = pane.snapshot();
  ASSERT_EQ(after.rows.size(), 25U);
  EXPECT_TRUE(std::regex_match(after.rows[19], report)) << pane.screen();
  EXPECT_EQ(after.rows[21], hit_any_key) << pane.screen();
  EXPECT_TRUE(std::regex_match(after.rows[22] + after.rows[23],
                               std::regex("varn: printer /.*/no-such-dir/printer: No such file or "
                                          "directory \\(VARN_PRINTER chooses the printer\\)")))
      << pane.screen();
  EXPECT_EQ(after.rows[24], "") << pane.screen();
  EXPECT_EQ(after.cursor, "1,25");
}

TEST(ProgramInTmux, CtrlCDuringAnEntryIsTheBreakEnd) {
  ProgramPane pane;
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));
  pane.type("450.0");
  pane.keys({"Left", "Left"});
  Screen screen = title_screen();
  put(screen, 10, 1, transmit_prompt + "450.0");
  ASSERT_TRUE(shows(pane, screen, std::to_string(transmit_prompt.size() + 4) + ",10", true));

  // "*Break*" follows the whole entry, whatever the editing position was; the x
  // typed ahead is thrown away.
  pane.keys({"C-c", "x"});
  put(screen, 10, 1, transmit_prompt + "450.0*Break*");
  put(screen, 11, 1, hit_any_key);
  ASSERT_TRUE(shows(pane, screen, std::to_string(hit_any_key.size() + 1) + ",11"));

  std::this_thread::sleep_for(beyond_the_pause);
  ASSERT_FALSE(pane.ended()) << "the key wait goes on\n" << pane.screen();
  pane.type("y");
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), "0\n");
  EXPECT_TRUE(shows(pane, screen, "1,12"));
}

// ---- A signal from outside --------------------------------------------------------------

TEST(ProgramInTmux, SigtermPutsTheTerminalBackAtAnEntryAndAtTheKeyWait) {
  for (const bool at_chart : {false, true}) {
    SCOPED_TRACE(at_chart ? "at the chart's key wait" : "at the receive entry");
    ProgramPane pane;
    if (at_chart) {
      ASSERT_TRUE(pass_to_chart(pane, high_band));
    } else {
      ASSERT_TRUE(
          shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));
      enter(pane, "450.0125");
      ASSERT_TRUE(
          shows(pane, dialogue_screen(high_band, 1), entry_cursor(receive_prompt, 12), true));
      pane.type("46");
      Screen screen = dialogue_screen(high_band, 1);
      put(screen, 12, 1, receive_prompt + "46");
      ASSERT_TRUE(shows(pane, screen, std::to_string(receive_prompt.size() + 3) + ",12", true));
    }
    ASSERT_GT(pane.program_pid(), 0);
    ASSERT_EQ(kill(pane.program_pid(), SIGTERM), 0);
    expect_terminal_put_back(pane);
    EXPECT_EQ(pane.exit_status(), std::to_string(128 + SIGTERM) + "\n")
        << "ended by the signal itself";
  }
}

// Every other signal whose default action ends the process, at the chart's key wait
// (cursor hidden, keypad transmit on): the terminal comes back before that action.
TEST(ProgramInTmux, EndingSignalsPutTheTerminalBackAtTheChart) {
  for (const int signal_number : {SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR,
                                  SIGTRAP, SIGSTKFLT, SIGRTMIN}) {
    SCOPED_TRACE(sigabbrev_np(signal_number) != nullptr ? sigabbrev_np(signal_number) : "RT");
    ProgramPane pane("{dir}/no-such-dir/printer", {.limits = {.core_size = 0}});
    ASSERT_TRUE(pass_to_chart(pane, high_band));
    ASSERT_GT(pane.program_pid(), 0);
    ASSERT_EQ(kill(pane.program_pid(), signal_number), 0);
    expect_terminal_put_back(pane);
    EXPECT_EQ(pane.exit_status(), std::to_string(128 + signal_number) + "\n")
        << "ended by the signal itself";
  }
}

// A shell with job control in the pane, as a person has: the program runs as its
// job, in a process group of its own.
class ShellPane : public TmuxPane {
 public:
  ShellPane()
      : TmuxPane("varn-job-test",
                 pane_command({"-i"}, {.env = {{"ENV", std::nullopt}, {"PS1", "shell> "}},
                                       .program = "/bin/sh"})) {}

  // The program as the shell's job, started by a script of the launcher's command line
  // (written out: a typed line of that length would pass the terminal's line limit).
  void start_program() const {
    std::string script = "echo $$ > " + tmux_detail::quoted(file("job.pid").string()) + "\nexec";
    for (const std::string& word : terminal_command({}, {}, file("")))
      script += " " + tmux_detail::quoted(word);
    std::ofstream(file("job.sh")) << script << "\n";
    type("sh " + file("job.sh").string());
    keys({"Enter"});
  }
  // The program's process id once it runs, else 0.
  [[nodiscard]] pid_t job_pid() const {
    return static_cast<pid_t>(std::strtol(read_text_file(file("job.pid")).c_str(), nullptr, 10));
  }
  // The terminal's settings now, as stty -g writes them.
  [[nodiscard]] std::string settings_now() const {
    return tmux_detail::run({"stty", "-g", "-F", format("#{pane_tty}")});
  }
};

// The state letter of a process (R, S, T for stopped, ...), from /proc.
char process_state(pid_t pid) {
  const std::string stat = read_text_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t after_name = stat.rfind(')');
  return after_name == std::string::npos || after_name + 2 >= stat.size() ? '?'
                                                                          : stat[after_name + 2];
}

const std::string cursor_and_keypad = "#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}";

// kill -TSTP stops the program (Ctrl+Z is an ordinary key in raw mode). While it is
// stopped, the shell has its terminal as it left it: cooked, cursor shown, keypad
// transmit off. fg gives the program raw mode and its screen back.
TEST(ProgramInTmux, StopFromOutsidePutsTheTerminalBackUntilFg) {
  ShellPane pane;
  ASSERT_TRUE(eventually([&] { return pane.row(1) == "shell>"; })) << pane.screen();
  const std::string shell_settings = pane.settings_now();
  ASSERT_FALSE(shell_settings.empty());
  pane.start_program();
  ASSERT_TRUE(pass_to_chart(pane, high_band));
  const pid_t job = pane.job_pid();
  ASSERT_GT(job, 0);
  EXPECT_EQ(pane.format(cursor_and_keypad), "0 1 1");

  ASSERT_EQ(kill(job, SIGTSTP), 0);
  EXPECT_SCREEN(pane, pane.screen().find("Stopped") != std::string::npos);
  EXPECT_TRUE(eventually([&] { return pane.format(cursor_and_keypad) == "1 0 0"; }))
      << "cursor shown, keypad off at the shell's prompt: " << pane.format(cursor_and_keypad);
  EXPECT_EQ(pane.settings_now(), shell_settings) << "the shell's settings while stopped";

  // Continued in the background, it leaves the terminal to the shell.
  pane.type("bg");
  pane.keys({"Enter"});
  // The shell's next prompt follows its "bg" line once the job runs again.
  const auto prompt_after_bg = [&] {
    const std::vector<std::string> rows = pane.snapshot().rows;
    const auto bg = std::find(rows.begin(), rows.end(), "shell> bg");
    return bg != rows.end() && std::find(bg + 1, rows.end(), "shell>") != rows.end();
  };
  EXPECT_TRUE(eventually(prompt_after_bg)) << pane.screen();
  std::this_thread::sleep_for(300ms);  // time for a wrong take-over to show
  EXPECT_EQ(pane.format(cursor_and_keypad), "1 0 0") << "after bg\n" << pane.screen();
  EXPECT_NE(process_state(job), 'T') << "not stopped again by touching the terminal (SIGTTOU)";
  EXPECT_EQ(pane.settings_now(), shell_settings) << "after bg";

  pane.type("fg");
  pane.keys({"Enter"});
  EXPECT_TRUE(shows(pane, chart_screen(high_band), "1,24", false)) << "redrawn after fg";
  EXPECT_EQ(pane.format(cursor_and_keypad), "0 1 1");
  EXPECT_NE(pane.settings_now(), shell_settings) << "raw mode again";
  pane.type(" ");
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true))
      << "keys arrive as before the stop";
  enter(pane, "0");
  EXPECT_TRUE(eventually([&] { return pane.format(cursor_and_keypad) == "1 0 0"; }));
  EXPECT_TRUE(eventually([&] { return pane.settings_now() == shell_settings; }));
  EXPECT_TRUE(eventually([&] { return kill(job, 0) != 0; })) << "the program has ended";
}

// NO87's value is a text like any other: on the screen its control codes show as
// "?", so an escape sequence in it cannot act on the terminal (here: set its title).
TEST(ProgramInTmux, No87ShowsItsControlCodesAsQuestionMarks) {
  ProgramPane pane("{dir}/no-such-dir/printer", {.env = {{"NO87", "\x1b]2;TITLE\a"}}});
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));
  EXPECT_NE(pane.format("#{pane_title}"), "TITLE");
  // The first pass clears the screen at once; the pane keeps the cleared rows.
  EXPECT_NE(pane.history().find("?]2;TITLE?"), std::string::npos) << pane.history();
  enter(pane, "0");
  expect_terminal_put_back(pane);
}

// ---- A faulty terminfo entry ----------------------------------------------------------

// Its cup, csr and Ss take a text where the program passes numbers: they are not
// used, and xterm's templates draw every screen, the scrolled one included; insert
// mode keeps the one cursor shape.
TEST(ProgramInTmux, TemplatesThatTakeATextAreReplacedByTheBuiltInOnes) {
  const PrivateTerminfo terminfo(text_template_source);
  ASSERT_TRUE(terminfo.ok());
  ProgramPane pane("{dir}/no-such-dir/printer",
                   {.env = {{"TERMINFO", terminfo.directory()}, {"TERM", text_template_terminal}},
                    .limits = {.core_size = 0}});
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true))
      << "status " << pane.exit_status();
  pane.keys({"IC"});  // insert mode
  print_to_the_failure_report_and_end(pane, "Device unavailable");
}

// ---- Printing ---------------------------------------------------------------------------

std::string report_links(const char* kind, const std::string& bits) {
  std::string out;
  for (std::size_t k = 0; k < bits.size(); ++k) {
    if (bits[k] == '1')
      out +=
          std::string("    OPEN ") + kind + " " + std::to_string(bits.size() - 1 - k) + " " + crlf;
  }
  return out;
}

// The high-band report of the pass above, as it reaches the paper.
const std::string high_band_report =
    "TRANSMIT  450.0125 MHZ" + crlf + crlf + report_links("N", high_band.tx.n_bits) + crlf +
    report_links("A", high_band.tx.a_bits) + "  RECIEVE  460.0125 MHZ" + crlf + crlf +
    report_links("N", high_band.rx.n_bits) + crlf + report_links("A", high_band.rx.a_bits) + crlf +
    crlf + crlf + crlf + crlf + crlf + crlf;

TEST(ProgramInTmux, PrintingToAFileThenTheNextPass) {
  ProgramPane pane("{dir}/paper");
  ASSERT_TRUE(pass_to_chart(pane, high_band));
  pane.type("p");
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true))
      << "the next pass";
  enter(pane, "0");
  expect_terminal_put_back(pane);
  const std::string paper = read_text_file(pane.file("paper"));
  EXPECT_EQ(paper.substr(0, paper.find(crlf) + 2), "TRANSMIT  450.0125 MHZ" + crlf);
  EXPECT_EQ(paper, high_band_report);
}

// A printer file already at the file-size limit: the write fails (EFBIG) and the run
// ends with the failure report, as for any other printer error, not by SIGXFSZ.
TEST(ProgramInTmux, PrinterFileAtTheFileSizeLimitIsAFailureReport) {
  constexpr std::size_t limit = 65536;
  ProgramPane pane("{dir}/paper", {.limits = {.file_size = limit, .core_size = 0}});
  { std::ofstream(pane.file("paper"), std::ios::binary) << std::string(limit, 'X'); }
  print_to_the_failure_report_and_end(pane, "Device I/O error");
  EXPECT_EQ(fs::file_size(pane.file("paper")), limit);
}

// A pseudo-terminal with its output stopped stands for a printer that is busy: the
// program's first write blocks, and the chart must stay on the screen meanwhile.
TEST(ProgramInTmux, TheChartStaysOnTheScreenWhileTheReportPrints) {
  Pty printer;
  ASSERT_TRUE(printer.ok());
  termios raw{};
  ASSERT_EQ(tcgetattr(printer.slave(), &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(printer.slave(), TCSANOW, &raw), 0);
  ASSERT_EQ(tcflow(printer.slave(), TCOOFF), 0);
  const std::string device = ttyname(printer.slave());

  ProgramPane pane(device);
  ASSERT_TRUE(pass_to_chart(pane, high_band));
  pane.type("p");
  // The program has opened the printer once one of its descriptors names it.
  const fs::path descriptors = "/proc/" + std::to_string(pane.program_pid()) + "/fd";
  const auto printer_open = [&] {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(descriptors, ignored)) {
      if (fs::read_symlink(entry.path(), ignored) == device) return true;
    }
    return false;
  };
  ASSERT_TRUE(eventually(printer_open));
  EXPECT_TRUE(shows(pane, chart_screen(high_band), "1,24"))
      << "while the report waits for the printer";
  EXPECT_EQ(printer.drain(), "") << "the printer holds the report back";

  ASSERT_EQ(tcflow(printer.slave(), TCOON), 0);
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true))
      << "the next pass";
  EXPECT_EQ(printer.drain(), high_band_report);
}

// ---- The terminal's size ---------------------------------------------------------------

TEST(ProgramInTmux, TooSmallTerminalIsRefusedUntouched) {
  TmuxPane pane("varn-program-test", pane_command(), 70, 20);
  ASSERT_TRUE(eventually([&] { return pane.ended(); })) << pane.screen();
  EXPECT_EQ(pane.exit_status(), "1\n");
  EXPECT_EQ(pane.row(1), "varn: needs a terminal of at least 80x24, this one is 70x20")
      << pane.screen();
  EXPECT_EQ(pane.row(2), "");
  EXPECT_EQ(pane.settings_after(), pane.settings_before());
}

// The cursor after a character typed into column 80 stays on that column, the row
// being full; the next character opens the next row.
TEST(ProgramInTmux, EntryReachingColumn80KeepsTheCursorOnColumn80) {
  ProgramPane pane;
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));
  const std::string to_column_80 = blanks(80 - transmit_prompt.size() - 1) + "5";
  pane.type(to_column_80);
  Screen screen = dialogue_screen(high_band, 0);
  put(screen, 10, 1, transmit_prompt + to_column_80);
  ASSERT_TRUE(shows(pane, screen, "80,10", true));
  pane.type("6");
  put(screen, 11, 1, "6");
  ASSERT_TRUE(shows(pane, screen, "2,11", true));
  pane.keys({"BSpace"});
  screen[10] = "";
  ASSERT_TRUE(shows(pane, screen, "80,10", true)) << "the text ends in column 80 again";
  pane.keys({"Escape"});
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));
  enter(pane, "0");
  expect_terminal_put_back(pane);
}

// ---- Standard output redirected ---------------------------------------------------------

// The program started by sh, so that the command can redirect its streams; "$VARN"
// names the program and "{dir}" the pane's directory.
class ScriptPane : public TmuxPane {
 public:
  explicit ScriptPane(const std::string& script, int columns = 80, int rows = 25)
      : TmuxPane(
            "varn-program-test",
            pane_command({"-c", script}, {.env = {{"VARN", VARN_BINARY}}, .program = "/bin/sh"}),
            columns, rows) {}
};

// What the program writes with both streams redirected, for the given keys: the
// stream that a redirected standard output must get whatever its input is.
std::string filter_output(const TmuxPane& pane, const std::string& keys) {
  return run_program({}, {.in = Input::bytes(keys),
                          .env = {{"VARN_PRINTER", pane.file("no-such-dir/printer").string()}}})
      .out;
}

// `varn > log`: the terminal shows the dialogue as always, the log gets the stream.
TEST(ProgramInTmux, TranscriptShowsTheDialogueAndTheFileGetsTheStream) {
  ScriptPane pane("exec \"$VARN\" > {dir}/log.txt 2> {dir}/err.txt");
  ASSERT_TRUE(pass_to_chart(pane, high_band));
  pane.type(" ");
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true))
      << "the next pass";
  enter(pane, "450.0125");
  enter(pane, "460.0125");
  ASSERT_TRUE(shows(pane, chart_screen(high_band), "1,24"));

  // The failure report shows below the chart; with standard output redirected the
  // run ends without the key wait.
  pane.type("p");
  ASSERT_TRUE(eventually([&] { return pane.ended(); })) << pane.screen();
  EXPECT_EQ(pane.exit_status(), "0\n");
  Screen screen = scrolled(chart_screen(high_band), 2);
  const PaneSnapshot last = pane.snapshot();
  ASSERT_EQ(last.rows.size(), 25U);
  EXPECT_EQ(last.rows[22].substr(0, 36), "Device unavailable in module VARNN  ") << pane.screen();
  screen[22] = last.rows[22];
  EXPECT_EQ(last.rows, screen) << pane.screen();
  EXPECT_EQ(last.cursor, "1,24");
  expect_terminal_put_back(pane);

  const std::string log = read_text_file(pane.file("log.txt"));
  EXPECT_EQ(log, filter_output(pane, "450.0125\r460.0125\r 450.0125\r460.0125\rp"));
  EXPECT_NE(log.find("PRESS ANY KEY"), std::string::npos);
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << "no terminal sequence in the stream";
  EXPECT_EQ(read_text_file(pane.file("err.txt")).substr(0, 14), "varn: printer ");
}

// `varn >&-`: the first write to standard output fails while the terminal shows the
// first prompt. The line on standard error stands on a row of its own below it.
TEST(ProgramInTmux, ClosedStandardOutputEndsWithItsLineOnARowOfItsOwn) {
  ScriptPane pane("exec \"$VARN\" >&-");
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), "1\n");
  Screen screen = dialogue_screen(high_band, 0);
  put(screen, 11, 1, "varn: standard output: Bad file descriptor");
  const PaneSnapshot last = pane.snapshot();
  EXPECT_EQ(last.rows, screen) << pane.screen();
  EXPECT_EQ(last.cursor, "1,12");
}

// Both streams redirected: the run is a filter and leaves the terminal it was started
// from as it was, however small.
TEST(ProgramInTmux, BatchRunLeavesTheTerminalAlone) {
  ScriptPane pane(
      "printf '450.0125\\n460.0125\\n 0\\n' > {dir}/in.txt; clear; echo marker;"
      " \"$VARN\" < {dir}/in.txt > {dir}/out.txt; echo rc=$?",
      70, 20);
  ASSERT_TRUE(eventually([&] { return pane.ended(); })) << pane.screen();
  Screen expected(20);
  expected[0] = "marker";
  expected[1] = "rc=0";
  const PaneSnapshot last = pane.snapshot();
  EXPECT_EQ(last.rows, expected) << pane.screen();
  EXPECT_EQ(last.cursor, "1,3");
  EXPECT_EQ(pane.format("#{window_bell_flag}"), "0") << "no bell";
  EXPECT_EQ(read_text_file(pane.file("out.txt")), filter_output(pane, "450.0125\n460.0125\n 0\n"));
}

// ---- A window made smaller during the run ------------------------------------------------

std::string notice(int columns, int rows) {
  return "varn: needs a terminal of at least 80x24, this one is " + std::to_string(columns) + "x" +
         std::to_string(rows);
}

Screen notice_screen(int columns, int rows) {
  Screen screen(static_cast<std::size_t>(rows));
  screen[0] = notice(columns, rows);
  return screen;
}

// The hidden cursor stays behind the notice.
::testing::AssertionResult shows_notice(const TmuxPane& pane, int columns, int rows) {
  return shows(pane, notice_screen(columns, rows),
               std::to_string(notice(columns, rows).size() + 1) + ",1", false);
}

TEST(ProgramInTmux, SmallWindowShowsTheSizeNeededAndKeepsTheKeysUntilItGrows) {
  ProgramPane pane;
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));
  pane.type("450");
  Screen at_entry = dialogue_screen(high_band, 0);
  put(at_entry, 10, 1, transmit_prompt + "450");
  ASSERT_TRUE(shows(pane, at_entry, entry_cursor(transmit_prompt + "450", 10), true));

  // Smaller and back: the notice, then the same screen and cursor.
  pane.resize(60, 20);
  ASSERT_TRUE(shows_notice(pane, 60, 20));
  pane.resize(80, 25);
  ASSERT_TRUE(shows(pane, at_entry, entry_cursor(transmit_prompt + "450", 10), true));

  // Keys typed while the window is small wait, then are taken in order.
  pane.resize(70, 24);
  ASSERT_TRUE(shows_notice(pane, 70, 24));
  pane.type(".0125");
  pane.keys({"Enter"});
  pane.type("460.0125");
  pane.keys({"Enter"});
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(shows_notice(pane, 70, 24)) << "no key taken";
  pane.resize(80, 25);
  ASSERT_TRUE(shows(pane, chart_screen(high_band), "1,24"));

  // The same at the chart's key wait.
  pane.resize(80, 23);
  ASSERT_TRUE(shows_notice(pane, 80, 23));
  pane.type(" ");
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(shows_notice(pane, 80, 23)) << "no key taken";
  pane.resize(80, 25);
  ASSERT_TRUE(shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));

  // Ctrl+C at an entry still breaks, small as the window is; the break end shows
  // once it is large again.
  pane.type("1");
  pane.resize(60, 20);
  ASSERT_TRUE(shows_notice(pane, 60, 20));
  pane.keys({"C-c"});
  std::this_thread::sleep_for(beyond_the_pause);
  pane.resize(80, 25);
  Screen broken = dialogue_screen(high_band, 0);
  put(broken, 10, 1, transmit_prompt + "1*Break*");
  put(broken, 11, 1, hit_any_key);
  ASSERT_TRUE(shows(pane, broken, std::to_string(hit_any_key.size() + 1) + ",11"));
  pane.type("y");
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), "0\n");
}

// ---- The cursor in insert mode ----------------------------------------------------------

// The pane's terminal type has Ss and Se: ESC [5 q is the bar, ESC [2 q the normal shape.
const std::string bar_cursor = "\x1b[5 q";
const std::string normal_cursor = "\x1b[2 q";

// The shape last set in what the program wrote, or "" when it set none.
std::string last_shape(const std::string& bytes) {
  const std::size_t bar = bytes.rfind(bar_cursor);
  const std::size_t normal = bytes.rfind(normal_cursor);
  if (bar == std::string::npos && normal == std::string::npos) return "";
  if (bar == std::string::npos) return "normal";
  if (normal == std::string::npos) return "bar";
  return bar > normal ? "bar" : "normal";
}

TEST(ProgramInTmux, InsertModeShowsTheBarCursorAndEveryWayOutPutsTheShapeBack) {
  for (const char* way_out : {"Home, then Enter", "Ctrl+C", "SIGTERM"}) {
    SCOPED_TRACE(way_out);
    ProgramPane pane;
    ASSERT_TRUE(
        shows(pane, dialogue_screen(high_band, 0), entry_cursor(transmit_prompt, 10), true));
    const fs::path record = pane.file("output");
    pane.record_output(record);
    pane.keys({"IC"});
    ASSERT_TRUE(eventually([&] { return last_shape(read_text_file(record)) == "bar"; }))
        << "Ins: the bar";
    pane.type("0");
    const std::string way = way_out;
    if (way == "Home, then Enter") {
      pane.keys({"Home"});  // back to overwrite mode
      ASSERT_TRUE(eventually([&] { return last_shape(read_text_file(record)) == "normal"; }));
      pane.keys({"IC"});
      ASSERT_TRUE(eventually([&] { return last_shape(read_text_file(record)) == "bar"; }));
      pane.keys({"Enter"});  // the entry 0, typed in insert mode, ends the run
    } else if (way == "Ctrl+C") {
      pane.keys({"C-c"});
      std::this_thread::sleep_for(beyond_the_pause);
      pane.type("y");
    } else {
      ASSERT_GT(pane.program_pid(), 0);
      ASSERT_EQ(kill(pane.program_pid(), SIGTERM), 0);
    }
    expect_terminal_put_back(pane);
    EXPECT_EQ(last_shape(read_text_file(record)), "normal");
  }
}

}  // namespace
}  // namespace varn
