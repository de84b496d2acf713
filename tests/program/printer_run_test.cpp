// The real program printing: to a terminal line that takes nothing, to a terminal
// line with its output processing on, to a file that is deleted or replaced between
// two reports, to a file that two runs share, and to a file at its size limit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/pseudo_terminal.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/tmux_pane.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;

const std::string crlf = "\r\n";
const std::string chooses = " (VARN_PRINTER chooses the printer)\n";

// The report of the pass 450.0125 / 460.0125.
std::string high_band_report() {
  const auto line = [](const char* kind, int bit) {
    return std::string("    OPEN ") + kind + " " + std::to_string(bit) + " " + crlf;
  };
  std::string r = "TRANSMIT  450.0125 MHZ" + crlf + crlf;
  for (int bit : {9, 5, 4, 1}) r += line("N", bit);
  r += crlf + line("A", 5) + line("A", 0) + "  RECIEVE  460.0125 MHZ" + crlf + crlf;
  for (int bit : {9, 5, 2}) r += line("N", bit);
  r += crlf + line("A", 4) + line("A", 0);
  for (int i = 0; i < 7; ++i) r += crlf;
  return r;
}
const std::string high_band_pass = "450.0125\n460.0125\np";

// The dialogue with its printer named, typed into while it runs.
Launch printing_to(const std::string& printer, Environment more = {}, Limits limits = {}) {
  more.insert(more.begin(), {"VARN_PRINTER", printer});
  return {.in = Input::pipe(), .env = std::move(more), .limits = limits};
}

class PrinterRun : public ::testing::Test {
 protected:
  ScratchDir scratch_{"varn-printer-run"};
  const fs::path dir_ = scratch_.path();
};

// ---- A terminal line as printer ------------------------------------------------------------

termios cooked(const Pty& pty) {
  termios settings = pty.settings();
  settings.c_oflag |= OPOST | ONLCR;
  tcsetattr(pty.slave(), TCSANOW, &settings);
  return pty.settings();
}

TEST_F(PrinterRun, ATerminalLineGetsTheBytesUnchangedAndItsSettingsBack) {
  Pty printer;
  ASSERT_TRUE(printer.ok());
  const termios before = cooked(printer);
  RunningProgram program({}, printing_to(ttyname(printer.slave())));
  program.type(high_band_pass + high_band_pass);
  const ProgramEnd end = program.finish("0\n");
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(printer.drain(), high_band_report() + high_band_report()) << "no CR CR LF";
  const termios after = printer.settings();
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

// A line whose buffer is full and stays full takes no byte: the run ends with
// "Device timeout" once the (shortened) timeout has passed, never hanging in write.
TEST_F(PrinterRun, ALineThatTakesNothingEndsTheRunWithDeviceTimeout) {
  Pty printer;
  ASSERT_TRUE(printer.ok());
  // Filled with raw output, which takes bytes as long as any room is left.
  termios raw = printer.settings();
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ASSERT_EQ(tcsetattr(printer.slave(), TCSANOW, &raw), 0);
  const std::string device = ttyname(printer.slave());
  const int filler = open(device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
  ASSERT_GE(filler, 0);
  // The pty moves bytes on to the master's side in the background: fill it until a
  // moment later not even one byte more goes in.
  for (bool took = true; took;) {
    took = false;
    while (write(filler, "F", 1) == 1) took = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    took = took || write(filler, "F", 1) == 1;
  }
  close(filler);
  const termios before = cooked(printer);

  RunningProgram program({}, printing_to(device, {{"VARN_PRINTER_TIMEOUT_MS", "300"}}));
  program.type(high_band_pass);
  const auto started = std::chrono::steady_clock::now();
  const ProgramEnd end = program.finish("0\n");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  const std::string report = crlf + "Device timeout in module VARNN    at address 0006:";
  EXPECT_NE(end.out.find(report), std::string::npos) << end.out;
  EXPECT_EQ(end.err, "varn: printer " + device + ": took no byte for 300 ms" + chooses);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(printer.settings().c_oflag, before.c_oflag) << "the line's settings put back";
}

// The same stall with the program at a terminal: the keyboard is still read, and
// Ctrl+C ends the run with the break end long before the 30 seconds are up.
TEST(PrinterAtATerminal, CtrlCWhileThePrinterTakesNothingIsTheBreakEnd) {
  Pty printer;
  ASSERT_TRUE(printer.ok());
  const termios before = cooked(printer);
  ASSERT_EQ(tcflow(printer.slave(), TCOOFF), 0);
  const std::string device = ttyname(printer.slave());
  TmuxPane pane("varn-printer-test", pane_command({}, {.env = {{"VARN_PRINTER", device}}}));
  enter_high_band_pass(pane);
  pane.type("p");
  const fs::path descriptors = "/proc/" + std::to_string(pane.program_pid()) + "/fd";
  ASSERT_TRUE(eventually([&] {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(descriptors, ignored))
      if (fs::read_symlink(entry.path(), ignored) == device) return true;
    return false;
  })) << "the printer is opened";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_FALSE(pane.ended()) << "the report waits for the printer";
  pane.keys({"C-c"});
  EXPECT_SCREEN(pane, pane.shows("*Break*") && pane.shows("Hit any key to return to system"));
  std::this_thread::sleep_for(std::chrono::seconds(1));  // past the pause before the key wait
  pane.type("y");
  expect_terminal_put_back(pane);
  EXPECT_EQ(pane.exit_status(), "0\n");
  EXPECT_EQ(printer.settings().c_oflag, before.c_oflag) << "the line's settings put back";
  tcflow(printer.slave(), TCOON);
}

// ---- A file as printer ----------------------------------------------------------------------

std::string paper_of(const fs::path& file) { return read_text_file(file); }

TEST_F(PrinterRun, AReportFollowsThePathWhenTheFileIsDeletedOrReplacedBetweenReports) {
  struct Case {
    const char* name;
    bool replace;  // another file renamed over it; else deleted
  };
  for (const Case c : {Case{"deleted", false}, Case{"replaced", true}}) {
    const fs::path paper = dir_ / "paper.txt";
    const fs::path old = dir_ / "old.txt";
    fs::remove(paper);
    fs::remove(old);
    RunningProgram program({}, printing_to(paper.string()));
    program.type(high_band_pass);
    ASSERT_TRUE(eventually([&] { return paper_of(paper) == high_band_report(); })) << c.name;
    if (c.replace) {
      fs::rename(paper, old);
      std::ofstream(dir_ / "new.txt", std::ios::binary) << "NEW" << crlf;
      fs::rename(dir_ / "new.txt", paper);
    } else {
      fs::remove(paper);
    }
    program.type(high_band_pass + high_band_pass);
    const ProgramEnd end = program.finish("0\n");
    EXPECT_EQ(end.err, "") << c.name;
    const std::string earlier = c.replace ? "NEW" + crlf : "";
    EXPECT_EQ(paper_of(paper), earlier + high_band_report() + high_band_report()) << c.name;
    if (c.replace) {
      EXPECT_EQ(paper_of(old), high_band_report()) << c.name;
    }
  }
}

// Two runs appending to one file: each report arrives whole, never mixed with lines
// of the other run's.
TEST_F(PrinterRun, TwoRunsSharingAFileNeverMixTheirReports) {
  const fs::path paper = dir_ / "paper.txt";
  const std::string low_band_pass = "150.05\n155.05\n0\n0\np";
  // Each run's own report, as it prints alone.
  std::string low_band_report;
  {
    RunningProgram alone({}, printing_to((dir_ / "alone.txt").string()));
    alone.type(low_band_pass);
    alone.finish("0\n");
    low_band_report = paper_of(dir_ / "alone.txt");
    ASSERT_NE(low_band_report.find("  TRANSMIT  150.05 MHZ"), std::string::npos);
  }
  constexpr int reports = 1500;
  std::string high_input, low_input;
  for (int i = 0; i < reports; ++i) {
    high_input += high_band_pass;
    low_input += low_band_pass;
  }
  RunningProgram high({}, printing_to(paper.string()));
  RunningProgram low({}, printing_to(paper.string()));
  std::thread low_typist([&] { low.type(low_input); });
  high.type(high_input);
  low_typist.join();
  EXPECT_EQ(high.finish("0\n").err, "");
  EXPECT_EQ(low.finish("0\n").err, "");

  const std::string printed = paper_of(paper);
  int high_count = 0, low_count = 0;
  std::size_t at = 0;
  while (at < printed.size()) {
    if (printed.compare(at, high_band_report().size(), high_band_report()) == 0) {
      ++high_count;
      at += high_band_report().size();
    } else if (printed.compare(at, low_band_report.size(), low_band_report) == 0) {
      ++low_count;
      at += low_band_report.size();
    } else {
      FAIL() << "a mixed report at byte " << at << ":\n" << printed.substr(at, 300);
    }
  }
  EXPECT_EQ(high_count, reports);
  EXPECT_EQ(low_count, reports);
}

// A file at the size limit refuses the rest of a report with EFBIG: the run ends with
// the failure report, and what was printed before stays printed.
TEST_F(PrinterRun, AFileAtItsSizeLimitIsADeviceIOError) {
  const fs::path paper = dir_ / "paper.txt";
  const std::string earlier(3796, 'X');
  std::ofstream(paper, std::ios::binary) << earlier;
  RunningProgram program({}, printing_to(paper.string(), {}, {.file_size = 4096}));
  program.type(high_band_pass + high_band_pass);
  const ProgramEnd end = program.finish("0\n");
  const std::string report = crlf + "Device I/O error in module VARNN    at address 0006:";
  EXPECT_NE(end.out.find(report), std::string::npos) << end.out;
  EXPECT_EQ(end.err, "varn: printer " + paper.string() + ": File too large" + chooses);
  EXPECT_EQ(end.status, 0);
  const std::string both = earlier + high_band_report() + high_band_report();
  EXPECT_EQ(paper_of(paper), both.substr(0, 4096)) << "the first report whole, then to the limit";
}

}  // namespace
}  // namespace varn
