// The slips a person makes at the command line, through the built program: a frequency
// typed in the wrong unit or with a thousands blank, a mistyped subcommand or option, a
// mode or links written as the chart prints them. Each command line with its exit
// status and the words of its answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

using Args = std::vector<std::string>;

struct Case {
  Args args;
  int status;
  const char* out;  // words the standard output holds ("" for none at all)
  const char* err;  // the first line of standard error ("" for none at all)
};

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

void expect_case(const Case& c, const std::string& what) {
  const ProgramEnd run = run_program(c.args);
  EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
  if (std::string(c.out).empty()) {
    EXPECT_EQ(run.out, "") << what;
  } else {
    EXPECT_NE(run.out.find(c.out), std::string::npos) << what << "\n" << run.out;
  }
  if (std::string(c.err).empty()) {
    EXPECT_EQ(run.err, "") << what;
  } else {
    EXPECT_EQ(first_line(run.err), c.err) << what;
  }
}

std::string joined(const Args& args) {
  std::string out;
  for (const std::string& arg : args) out += (out.empty() ? "" : " ") + ("'" + arg + "'");
  return out;
}

TEST(CommandSlipsRun, AFrequencyFarBeyondTheLinksIsNamedAsTheSlipItIs) {
  const Case cases[] = {
      {{"chart", "146520"},
       2,
       "",
       "varn: chart: TX: 146520 MHz is beyond what the links reach (819.1875 MHz): kHz typed "
       "for MHz?"},
      {{"chart", "154 280"},
       2,
       "",
       "varn: chart: TX: 154280 MHz is beyond what the links reach (819.1875 MHz): '154 280' "
       "has a blank inside, read as nothing (a thousands separator?)"},
      {{"chart", "146.52", "146520"},
       2,
       "",
       "varn: chart: RX: 146520 MHz is beyond what the links reach (215.615 MHz): kHz typed "
       "for MHz?"},
      {{"chart", "450", "460000000"},
       2,
       "",
       "varn: chart: RX: 460000000 MHz is beyond what the links reach (840.5875 MHz): Hz typed "
       "for MHz?"},
      {{"chart", "146.52", "146520", "--if", "21.4"},
       2,
       "",
       "varn: chart: RX: 146520 MHz is beyond what the links reach (226.315 MHz): kHz typed "
       "for MHz?"},
      {{"check", "146520", "--tx", "N9"},
       2,
       "",
       "varn: check: TX: 146520 MHz is beyond what the links reach (819.1875 MHz): kHz typed "
       "for MHz?"},
      {{"chart", "-146.52"},
       2,
       "",
       "varn: chart: TX: -146.52 MHz is below zero: no link setting transmits there"},
      // Nearer than twice the reach, the channel is charted and saturates.
      {{"chart", "1638"}, 0, "! saturated, transmit: the count is beyond what the links hold", ""},
      {{"chart", "146.52", "400"}, 0, "! saturated, receive", ""},
      // Blanks inside a number in reach are the dialogue's syntax, as ever.
      {{"chart", "1 4 6.5 2"}, 0, "transmit  146.52", ""},
  };
  for (const Case& c : cases) expect_case(c, joined(c.args));
}

TEST(CommandSlipsRun, MistypedWordsAndThePrintedSpellings) {
  const Case cases[] = {
      {{"chrt", "146.52"}, 2, "", "varn: unknown subcommand 'chrt'; did you mean 'chart'?"},
      {{"pln", "radio.csv"}, 2, "", "varn: unknown subcommand 'pln'; did you mean 'plan'?"},
      {{"radio.csv"},
       2,
       "",
       "varn: unknown subcommand 'radio.csv' (chart, decode, check, plan, boards)"},
      {{"chart", "-h"}, 0, "Usage: varn chart TX [RX] [OPTION]...", ""},
      {{"plan", "-h"}, 0, "Usage: varn plan", ""},
      {{"-h"}, 0, "Usage: varn [OPTION]", ""},
      {{"chart", "--bogus"}, 2, "", "varn: chart: unrecognized option '--bogus'"},
      {{"chart", "--stirct", "146.52"}, 2, "", "varn: chart: unrecognized option '--stirct'"},
      {{"decode", "--tx", "N9", "--rx", "N8", "--modes", "5k"},
       2,
       "",
       "varn: decode: unrecognized option '--modes'"},
      {{"decode", "--mode", "5k", "--step", "6.25", "--tx", "N9"},
       2,
       "",
       "varn: decode: --step 6.25 is not a step of the 5k mode: the 6.25 kHz step has its own "
       "mode, --mode 6.25k"},
      {{"decode", "--mode", "Step6k25", "--step", "6.25", "--tx", "N9"}, 0, "mode Step6k25", ""},
      {{"decode", "--mode", "highband", "--tx", "OPEN N 9, OPEN A 0"},
       0,
       "open on transmit  N9 A0",
       ""},
      {{"decode", "--mode", "Step5k", "--tx", "N 9 N 10"},
       2,
       "",
       "varn: decode: --tx: 'N 10' is not a link (N9 to N0, A5 to A0)"},
      {{"check", "450.0125", "460.0125", "--rx",
        "OPEN N 9\nOPEN N 5\nOPEN N 2\nOPEN A 4\nOPEN A 0"},
       0,
       "board, receive  matches  gives 460.0125 MHz",
       ""},
      {{"check", "450.0125", "460.0125", "--rx", "N9 N5 N3 A4"},
       1,
       "board, receive  differs  gives 463.2 MHz  open N2 A0  close N3",
       ""},
      {{"check", "450.0125"}, 2, "", "varn: check: option '--tx' or '--rx' is required"},
      // Text keeps its warnings with the answer; CSV says them on standard error.
      {{"chart", "148.0125", "--step", "10"},
       0,
       "\n! step: the step 10 kHz is neither 5 nor 6.25 kHz\n",
       ""},
      {{"decode", "--mode", "5k", "--tx", "A5 A3"}, 0, "\n! a-range, transmit: A 40 x 5 kHz", ""},
      {{"chart", "148.0125", "--step", "10", "--format", "csv"},
       0,
       "step",
       "varn: the step 10 kHz is neither 5 nor 6.25 kHz (step)"},
  };
  for (const Case& c : cases) expect_case(c, joined(c.args));
}

// A plan row with such a frequency is a bad row: named with its line and column, and
// nothing is written.
TEST(CommandSlipsRun, APlanRowFarBeyondTheLinksIsABadRow) {
  const ScratchDir dir("varn-slips");
  const std::string plan = dir.write("radio.csv",
                                     "Location,Name,Frequency,Duplex,Offset\r\n"
                                     "1,kHz,146520,,0\r\n"
                                     "2,blank,\"154 280\",-,0.6\r\n"
                                     "3,fine,146.52,,0\r\n"
                                     "4,split,146.52,split,146520\r\n"
                                     "5,low,146.52,split,-1\r\n");
  const ProgramEnd run = run_program({"plan", plan});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            plan +
                ":2: column 'Frequency': 146520 MHz is beyond what the links reach (840.5875 "
                "MHz): kHz typed for MHz?\n" +
                plan +
                ":3: column 'Frequency': 154280 MHz is beyond what the links reach "
                "(840.5875 MHz): '154 280' has a blank inside, read as nothing (a "
                "thousands separator?)\n" +
                plan +
                ":5: column 'Offset': 146520 MHz is beyond what the links reach "
                "(819.1875 MHz): kHz typed for MHz?\n" +
                plan +
                ":6: column 'Offset': -1 MHz is below zero: no link setting transmits "
                "there\n");
}

}  // namespace
}  // namespace varn
