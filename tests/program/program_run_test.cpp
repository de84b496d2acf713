// The real program with standard input and standard output redirected, as a script
// drives it: every byte it writes is compared with the documented dialogue.

#include "tests/support/program_run.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_output.hpp"
#include "tests/support/dialogue_texts.hpp"
#include "tests/support/pseudo_terminal.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;

using namespace dialogue_text;

// Runs the program with its input read from a file, its output into a file.
class ProgramRun : public ::testing::Test {
 protected:
  // file_size_limit: the limit on the size of every file the program writes.
  ProgramEnd run(const std::string& input, std::optional<std::string> printer = std::nullopt,
                 const char* no87 = nullptr, std::optional<rlim_t> file_size_limit = std::nullopt) {
    Environment env = {
        {"VARN_PRINTER", printer ? *printer : (dir_ / "no-such-dir" / "printer").string()}};
    if (no87 != nullptr) env.emplace_back("NO87", no87);
    ProgramEnd result = run_program(
        {}, {.in = Input::bytes(input), .env = env, .limits = {.file_size = file_size_limit}});
    if (expect_quiet_stderr_) {
      EXPECT_EQ(result.err, "");
    }
    return result;
  }

  ScratchDir scratch_{"varn-run-test"};
  const fs::path dir_ = scratch_.path();
  bool expect_quiet_stderr_ = true;  // standard error stays empty unless a test expects a line
};

// ---- The documented texts -------------------------------------------------------------

// The title and the accepted entries of one pass, each prompt after an empty line.
std::string entries(bool low_band) {
  std::string out = redirected_title() + transmit_prompt + crlf + crlf + receive_prompt + crlf;
  if (low_band) out += crlf + if_prompt + crlf + crlf + step_prompt + crlf;
  return out;
}

std::string links(const char* kind, std::initializer_list<int> bits) {
  std::string out;
  for (int bit : bits)
    out += std::string("    OPEN ") + kind + " " + std::to_string(bit) + " " + crlf;
  return out;
}

struct Side {
  std::string n, a;
};

// The chart as it reaches a redirected output: placing the cursor writes nothing, so
// only the texts and the line ends remain. Number texts come with their sign character.
std::string chart(bool high_band, const std::string& tx, const std::string& rx, const Side& t,
                  const Side& r) {
  return crlf + crlf + "TRANSMIT " + tx + " " +
         (high_band ? "MHZ            RECIEVE " : "MHZ              RECIEVE ") + rx + " MHZ" +
         crlf + crlf + t.n + crlf + t.a + r.n + (high_band ? crlf : "") + r.a + crlf +
         (high_band ? high_band_key_prompt : low_band_key_prompt) + crlf;
}

// The end of a run at a transmit entry of 0 (or an empty one).
std::string last_title() { return redirected_title() + transmit_prompt + crlf; }

const Side high_tx{links("N", {9, 5, 4, 1}), links("A", {5, 0})};
const Side high_rx{links("N", {9, 5, 2}), links("A", {4, 0})};
const std::string high_band_pass =
    entries(false) + chart(true, " 450.0125", " 460.0125", high_tx, high_rx);

std::string report_line(const std::string& message, const std::string& location) {
  return crlf + message + " in module VARNN    at address " + location + crlf;
}

// "UUUU:LLLL" for the first line of a calculator file that holds the marker text,
// after the line that holds the anchor text.
std::string location_of(int unit, const std::string& file, const std::string& marker,
                        const std::string& anchor = "") {
  std::ifstream in(std::string(VARN_SOURCE_DIR) + "/" + file);
  std::string line;
  bool anchored = anchor.empty();
  for (int number = 1; std::getline(in, line); ++number) {
    if (!anchored) {
      anchored = line.find(anchor) != std::string::npos;
      continue;
    }
    if (line.find(marker) != std::string::npos) {
      char text[24];
      std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(unit),
                    static_cast<unsigned>(number));
      return text;
    }
  }
  ADD_FAILURE() << marker << " not found in " << file;
  return "";
}

std::string count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + what.size()))
    ++n;
  return std::to_string(n);
}

// ---- One pass of each mode -------------------------------------------------------------

TEST_F(ProgramRun, OnePassOfEachModeThenTheEndAtTransmitZero) {
  struct Case {
    const char* name;
    std::string input;
    std::string pass;
  };
  const std::vector<Case> cases = {
      {"high band", "450.0125\n460.0125\n\n0\n", high_band_pass},
      {"5 kHz, default IF and step", "150.05\n155.05\n0\n0\n\n0\n",
       entries(true) + chart(false, " 150.05", " 155.05",
                             {links("N", {9, 7, 6, 5, 3, 2, 1}), links("A", {3, 1})},
                             {links("N", {9, 7, 6, 4, 0}), links("A", {4, 3, 2, 1})})},
      {"5 kHz, IF 21.4", "148.0125\n152.5\n21.4\n5\n\n0\n",
       entries(true) + chart(false, " 148.0125", " 152.5",
                             {links("N", {9, 7, 6, 5, 2}), links("A", {1})},
                             {links("N", {9, 7, 3, 2, 1, 0}), links("A", {4, 2})})},
      {"6.25 kHz", "150.00625\n160.00625\n21.4\n6.25\n\n0\n",
       entries(true) + chart(false, " 150.00625", " 160.00625",
                             {links("N", {9, 6, 4, 3}), links("A", {0})},
                             {links("N", {9, 5, 3, 1}), links("A", {4, 0})})},
      {"receive 0 is the transmit frequency", "421.4\n0\n\n0\n",
       entries(false) + chart(true, " 421.4", " 421.4",
                              {links("N", {9, 3, 2, 1}), links("A", {5, 4})},
                              {links("N", {8, 7, 6, 5, 4, 2}), ""})},
      {"CR LF line ends", "450.0125\r\n460.0125\r\n\r\n0\r\n", high_band_pass},
  };
  for (const Case& c : cases) {
    const ProgramEnd r = run(c.input);
    EXPECT_EQ(r.out, c.pass + last_title()) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

TEST_F(ProgramRun, EmptyFirstEntryEndsAtOnce) {
  const ProgramEnd r = run("\n");
  EXPECT_EQ(r.out, last_title());
  EXPECT_EQ(r.status, 0);
}

// ---- Entries that are not numbers ------------------------------------------------------

TEST_F(ProgramRun, RejectedEntriesAskAgain) {
  struct Case {
    const char* entry;
    std::string message_line;
  };
  for (const Case& c : {Case{"146,5", ""}, Case{"146.5MHZ", ""}, Case{"1E309", "Overflow" + crlf},
                        Case{"5.5%", "Type mismatch" + crlf}}) {
    const ProgramEnd r = run(std::string(c.entry) + "\n0\n");
    EXPECT_EQ(r.out, redirected_title() + transmit_prompt + crlf + crlf + c.message_line +
                         "Redo from start" + crlf + transmit_prompt + crlf)
        << c.entry;
  }
}

// ---- The three ends --------------------------------------------------------------------

TEST_F(ProgramRun, EndOfInputInsideAnEntryIsAFailureReport) {
  const std::string at =
      location_of(2, "calc/dialogue/dialogue.cpp", "ENTER RECEIVE FREQUENCY IN MHZ");
  const ProgramEnd r = run("450.0125\n460");
  EXPECT_EQ(r.out, redirected_title() + transmit_prompt + crlf + crlf + receive_prompt +
                       report_line("Input past end of file", at));
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramRun, EndOfInputAtTheKeyWaitEndsQuietly) {
  const ProgramEnd r = run("450.0125\n460.0125\n");
  EXPECT_EQ(r.out, high_band_pass);
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramRun, CtrlCDuringAnEntryIsABreak) {
  const ProgramEnd r =
      run("450.0125\n46\x03"
          "0\n");
  EXPECT_EQ(r.out, redirected_title() + transmit_prompt + crlf + crlf + receive_prompt + "*Break*");
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramRun, ArithmeticOverflowIsAFailureReport) {
  const ProgramEnd r = run("1.7E308\n0\n");
  const std::string prefix = entries(false) + crlf + "Overflow in module VARNN    at address 0003:";
  ASSERT_EQ(r.out.substr(0, prefix.size()), prefix);
  // The location names the store in the divider arithmetic that overflowed.
  const std::string rest = r.out.substr(prefix.size());
  ASSERT_EQ(rest.size(), 6U);
  EXPECT_EQ(rest.substr(4), crlf);
  const unsigned line = static_cast<unsigned>(std::stoul(rest.substr(0, 4), nullptr, 16));
  std::ifstream source(std::string(VARN_SOURCE_DIR) + "/calc/links/divider_arithmetic.cpp");
  std::string text;
  for (unsigned n = 1; n <= line; ++n) std::getline(source, text);
  EXPECT_NE(text.find("store("), std::string::npos) << "line " << line << ": " << text;
  EXPECT_EQ(r.status, 0);
}

// ---- The printed report ----------------------------------------------------------------

const std::string seven_empty_lines = crlf + crlf + crlf + crlf + crlf + crlf + crlf;
const std::string high_band_report = "TRANSMIT  450.0125 MHZ" + crlf + crlf + high_tx.n + crlf +
                                     high_tx.a + "  RECIEVE  460.0125 MHZ" + crlf + crlf +
                                     high_rx.n + crlf + high_rx.a + seven_empty_lines;

TEST_F(ProgramRun, PrintedReportsGoToTheFileNamedForThePrinter) {
  struct Case {
    const char* name;
    std::string input;
    std::string screen;
    std::string paper;
  };
  const Side low_tx{links("N", {9, 7, 6, 5, 3, 2, 1}), links("A", {3, 1})};
  const Side low_rx{links("N", {9, 7, 6, 4, 0}), links("A", {4, 3, 2, 1})};
  const std::vector<Case> cases = {
      {"p, high band", "450.0125\n460.0125\np0\n", high_band_pass, high_band_report},
      {"P, low band", "150.05\n155.05\n0\n0\nP0\n",
       entries(true) + chart(false, " 150.05", " 155.05", low_tx, low_rx),
       "  TRANSMIT  150.05 MHZ" + crlf + crlf + low_tx.n + crlf + low_tx.a +
           "  RECIEVE  155.05 MHZ" + crlf + crlf + low_rx.n + low_rx.a + seven_empty_lines},
      {"no links, low band: 12 lines", "-1\n0\n0\n0\np0\n",
       entries(true) + chart(false, "-1", "-1", {}, {}),
       "  TRANSMIT -1 MHZ" + crlf + crlf + crlf + "  RECIEVE -1 MHZ" + crlf + crlf +
           seven_empty_lines},
      // Step 10: the screen converts the A count 2.5 with the 5 kHz table (A1), the
      // report with the 6.25 kHz one (no A line).
      {"step 10", "150.025\n0\n0\n10\np0\n",
       entries(true) + chart(false, " 150.025", " 150.025",
                             {links("N", {9, 7, 6, 5, 3, 2, 1}), links("A", {1})},
                             {links("N", {9, 7, 5, 4, 3}), links("A", {3, 2})}),
       "  TRANSMIT  150.025 MHZ" + crlf + crlf + links("N", {9, 7, 6, 5, 3, 2, 1}) + crlf +
           "  RECIEVE  150.025 MHZ" + crlf + crlf + links("N", {9, 7, 5, 4, 3}) + links("A", {1}) +
           seven_empty_lines},
      {"two reports, one after the other", "450.0125\n460.0125\np450.0125\n460.0125\np0\n",
       high_band_pass + high_band_pass, high_band_report + high_band_report},
  };
  for (const Case& c : cases) {
    const fs::path paper = dir_ / "paper";
    fs::remove(paper);
    const ProgramEnd r = run(c.input, paper.string());
    EXPECT_EQ(r.out, c.screen + last_title()) << c.name;
    EXPECT_EQ(read_text_file(paper), c.paper) << c.name;
  }
  EXPECT_EQ(count_of(cases[2].paper, crlf), "12");
}

TEST_F(ProgramRun, PrintingToAFileKeepsAnEarlierPrintout) {
  const fs::path paper = dir_ / "paper";
  std::ofstream(paper, std::ios::binary) << "EARLIER" << crlf;
  run("450.0125\n460.0125\np0\n", paper.string());
  EXPECT_EQ(read_text_file(paper), "EARLIER" + crlf + high_band_report);
}

TEST_F(ProgramRun, PrinterFaultsEndTheRunWithTheirReport) {
  const std::string at = location_of(6, "calc/dialogue/link_report.cpp",
                                     "printer.printer_text(text, false);", "void print_header(");
  struct Case {
    const char* name;
    std::string device;
    std::string message;
    std::string reason;  // the line on standard error names the device and says why
  };
  fs::create_directory(dir_ / "a-directory");
  expect_quiet_stderr_ = false;
  const std::string chooses = " (VARN_PRINTER chooses the printer)\n";
  for (const Case& c : {Case{"missing", (dir_ / "missing" / "lp").string(), "Device unavailable",
                             "No such file or directory"},
                        Case{"directory", (dir_ / "a-directory").string(), "Device unavailable",
                             "neither a character device nor a regular file"},
                        Case{"full", "/dev/full", "Out of paper", "No space left on device"}}) {
    const ProgramEnd r = run("450.0125\n460.0125\np0\n", c.device);
    EXPECT_EQ(r.out, high_band_pass + report_line(c.message, at)) << c.name;
    EXPECT_EQ(r.err, "varn: printer " + c.device + ": " + c.reason + chooses) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

// A printer file already at the file-size limit: the write fails, and the run ends
// with the report of a device error, not by SIGXFSZ.
TEST_F(ProgramRun, PrinterFileAtTheFileSizeLimitIsADeviceError) {
  // A file gets the report in one write, when the report ends: the failure is there.
  const std::string at = location_of(6, "calc/dialogue/link_report.cpp", "printer.end_report();");
  constexpr rlim_t limit = 65536;
  const fs::path paper = dir_ / "paper";
  { std::ofstream(paper, std::ios::binary) << std::string(limit, 'X'); }
  expect_quiet_stderr_ = false;
  const ProgramEnd r = run("450.0125\n460.0125\np0\n", paper.string(), nullptr, limit);
  EXPECT_EQ(r.out, high_band_pass + report_line("Device I/O error", at));
  EXPECT_EQ(r.err, "varn: printer " + paper.string() +
                       ": File too large (VARN_PRINTER chooses the printer)\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(fs::file_size(paper), limit);
}

// A pseudo-terminal's slave side stands for a character-device printer: the bytes
// arrive unchanged, both reports through the one open device.
TEST_F(ProgramRun, CharacterDevicePrinterReceivesTheReportBytes) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios raw{};
  ASSERT_EQ(tcgetattr(pty.slave(), &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(pty.slave(), TCSANOW, &raw), 0);
  const std::string slave_name = ttyname(pty.slave());
  const ProgramEnd r = run("450.0125\n460.0125\np450.0125\n460.0125\np0\n", slave_name);
  EXPECT_EQ(r.out, high_band_pass + high_band_pass + last_title());
  EXPECT_EQ(pty.drain(), high_band_report + high_band_report);
}

TEST_F(ProgramRun, No87IsEchoedAtStartUpWhenNotBlank) {
  struct Case {
    const char* value;
    std::string echoed;
  };
  // A redirected output gets the value's bytes as they are, control codes included.
  for (const Case& c :
       {Case{"NO COPROCESSOR", "NO COPROCESSOR" + crlf},
        Case{"\x1b]2;TITLE\a", "\x1b]2;TITLE\a" + crlf}, Case{"   ", ""}, Case{"", ""}}) {
    EXPECT_EQ(run("\n", std::nullopt, c.value).out, c.echoed + last_title())
        << "'" << c.value << "'";
  }
}

}  // namespace
}  // namespace varn
