// varn decode and varn check through the built program: the worked examples back from
// their links, each warning, the comparison of a board, each usage error.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"

namespace varn {
namespace {

using json = nlohmann::ordered_json;  // keeps the keys in the order written
using Args = std::vector<std::string>;
using Codes = std::vector<std::string>;

// Takes args by value, so the appended format option stays out of the caller's list. The
// expectations here don't stop the run: after a wrong status the output is still parsed, and text
// that isn't JSON makes json::parse throw, which GoogleTest reports as a failure of the calling
// test.
json run_json(Args args, int expected_status = 0) {
  args.insert(args.end(), {"--format", "json"});
  const ProgramEnd run = run_program(args);
  EXPECT_EQ(run.status, expected_status) << args.front() << ": " << run.err;
  // JSON output carries its warnings inside the object, so standard error has to be empty even for
  // command lines that warn.
  EXPECT_EQ(run.err, "");
  return json::parse(run.out);
}

// Keeps order and repeats, so comparing the result with a list demands exactly those warnings, and
// comparing with an empty list demands none.
Codes codes(const json& object) {
  Codes out;
  for (const json& w : object["warnings"]) out.push_back(w["code"]);
  return out;
}

// The links of each worked example give back the frequency typed (the two that cannot
// be reached give what their links give).
TEST(DecodeRun, WorkedExamplesBackFromTheirLinks) {
  // The frequencies are strings because the program writes them as JSON strings; a JSON number of
  // the same value would not compare equal.
  struct Case {
    Args args;
    const char* tx_mhz;
    const char* rx_mhz;
  };
  // The N bits are a binary count with N9 worth 512, the A bits one with A5 worth 32. In high mode
  // 1000110010:100001 is N 562 and A 33: 562 x 800 kHz + 33 x 12.5 kHz = 450012.5 kHz. A receive
  // side adds the IF: N 548 and A 17 give 438612.5 kHz, and 21.4 MHz more is 460.0125 MHz. One N
  // count is 200 kHz in 5k mode and 250 kHz in 6.25k mode.
  const Case cases[] = {
      {{"--mode", "high", "--tx", "1000110010:100001", "--rx", "1000100100:010001"},
       "450.0125",
       "460.0125"},
      {{"--mode", "high", "--tx", "N9,N3,N2,N1,A5,A4", "--rx", "N8 N7 N6 N5 N4 N2"},
       "421.4",
       "421.4"},
      {{"--mode", "high", "--tx", "1111111111:111111", "--rx", "1001010110:010000"},
       "819.1875",
       "500"},
      {{"--mode", "5k", "--tx", "1011101110:001010", "--rx", "1011010001:011110"},
       "150.05",
       "155.05"},
      {{"--mode", "5k", "--if", "21.4", "--tx", "1011100100:000010", "--rx", "1010001111:010100"},
       "148.01",
       "152.5"},
      {{"--mode", "6.25k", "--if", "21.4", "--tx", "1001011000:000001", "--rx",
        "1000101010:010001"},
       "150.00625",
       "160.00625"},
  };
  for (const Case& c : cases) {
    Args args{"decode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const json decoded = run_json(args);
    EXPECT_EQ(decoded["transmit"]["achieved_mhz"], c.tx_mhz) << c.args[1];
    EXPECT_EQ(decoded["receive"]["achieved_mhz"], c.rx_mhz) << c.args[1];
    // Decoding works from the links alone, so even the examples whose links miss the typed
    // frequency come back without a warning.
    EXPECT_EQ(codes(decoded), Codes{}) << c.args[1];
  }
}

TEST(DecodeRun, TheObjectAndItsWarnings) {
  // N9, N7, N6, N5, N3, N2 and N1 add up to N 750, A3 and A1 to A 10. In 5k mode that is 750 x 200
  // + 10 x 5 = 150050 kHz, the synth_khz expected below.
  const json low = run_json({"decode", "--mode", "5k", "--tx", "N9,N7,N6,N5,N3,N2,N1,A3,A1"});
  std::vector<std::string> keys;
  for (const auto& [key, value] : low.items()) keys.push_back(key);
  // Key order is part of the output's contract here; it can be compared because ordered_json keeps
  // it, where plain nlohmann::json would sort the keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"mode", "if_mhz", "step_khz", "transmit", "receive",
                                            "warnings"}));
  EXPECT_EQ(low["mode"], "Step5k");
  // This is 10.7 held in single precision and printed to 16 significant digits. Changing the
  // expectation to a plain 10.7 would break the match.
  EXPECT_EQ(low["if_mhz"], "10.69999980926514");
  EXPECT_EQ(low["step_khz"], "5");
  // The counts are JSON numbers, unlike the frequencies and the step, which are strings.
  EXPECT_EQ(low["transmit"]["n"], 750);
  EXPECT_EQ(low["transmit"]["a"], 10);
  EXPECT_EQ(low["transmit"]["synth_khz"], "150050");
  EXPECT_TRUE(low["receive"].is_null());  // not given

  struct Case {
    Args args;
    Codes codes;
  };
  // A warning is due once the A part amounts to a whole N count. In 5k mode A 39 is 195 kHz, under
  // the 200 kHz of one count; in 6.25k mode A 40 is exactly 250 kHz. High mode can't get there:
  // its largest A, 63, makes 787.5 kHz of the 800 kHz count. The other rows pair a mode with an IF
  // or step it doesn't use, or with an odd step.
  const Case cases[] = {
      // 40 x 5 kHz reaches 200 kHz, one N count; 39 stays below.
      {{"--mode", "5k", "--tx", "A5,A3"}, {"a-range"}},
      {{"--mode", "5k", "--tx", "A5,A2,A1,A0"}, {}},
      {{"--mode", "6.25k", "--tx", "A5,A3"}, {"a-range"}},
      {{"--mode", "high", "--tx", "A5,A4,A3,A2,A1,A0"}, {}},
      {{"--mode", "5k", "--step", "12.5", "--tx", ""}, {"step"}},
      {{"--mode", "high", "--if", "21.4", "--tx", ""}, {"ignored"}},
      {{"--mode", "6.25k", "--step", "5", "--tx", ""}, {"ignored"}},
      {{"--mode", "6.25k", "--step", "6.25", "--tx", ""}, {}},
  };
  for (const Case& c : cases) {
    Args args{"decode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(codes(run_json(args)), c.codes) << c.args[1] << " " << c.args.back();
  }
}

// What the chart and the dialogue print is taken back as it stands: the mode's printed
// name, and the links as the dialogue's chart lines name them.
TEST(DecodeRun, TakesTheModeAndTheLinksAsThePrintedChartSpellsThem) {
  const json plain = run_json({"decode", "--mode", "5k", "--tx", "N9,N7,N6,N5,N3,N2,N1,A3,A1"});
  // Each row keeps the mode at index 1 and the link text at index 3, which the failure message
  // below relies on.
  const Args spellings[] = {
      {"--mode", "Step5k", "--tx", "N9 N7 N6 N5 N3 N2 N1 A3 A1"},
      {"--mode", "step5k", "--tx", "N 9, N 7, N 6, N 5, N 3, N 2, N 1, A 3, A 1"},
      {"--mode", "5K", "--tx",
       "OPEN N 9\nOPEN N 7\nOPEN N 6\nOPEN N 5\nOPEN N 3\nOPEN N 2\nOPEN N 1\nOPEN A 3\n"
       "OPEN A 1\n"},
      {"--mode", "STEP5K", "--tx", "open n 9 open n7 N6 N 5 n3 N2 N1 A3 a 1"},
  };
  for (const Args& spelling : spellings) {
    Args args{"decode"};
    args.insert(args.end(), spelling.begin(), spelling.end());
    // Compares whole objects, so the output must not depend on how the mode or links were spelled:
    // case, commas, blanks, line ends and the word OPEN all drop out.
    EXPECT_EQ(run_json(args), plain) << spelling[1] << " " << spelling[3];
  }
  EXPECT_EQ(run_json({"decode", "--mode", "HighBand", "--tx", "N9"})["mode"], "HighBand");
  EXPECT_EQ(run_json({"decode", "--mode", "Step6k25", "--tx", "N9"})["mode"], "Step6k25");
}

TEST(DecodeRun, TextAndCsv) {
  const ProgramEnd text = run_program({"decode", "--mode", "high", "--tx", "N9,N5,N4,N1,A5,A0"});
  EXPECT_EQ(text.status, 0);
  // Compared as a whole, so a change in column widths or blank lines fails here too.
  EXPECT_EQ(text.out,
            "mode HighBand (200 MHz and above: no IF, no step)\n"
            "\n"
            "side      N    N9..N0      A   A5..A0  synth kHz  gives MHz\n"
            "transmit  562  1000110010  33  100001  450012.5   450.0125\n"
            "\n"
            "open on transmit  N9 N5 N4 N1 A5 A0\n");
  const ProgramEnd csv =
      run_program({"decode", "--mode", "6.25k", "--tx", "A5,A3", "--rx", "", "--format", "csv"});
  // One row per side given. A 40 x 6.25 kHz is 250 kHz, hence 0.25 MHz on transmit; the receive
  // row has both counts at zero, so what it gives is the IF itself, shown as 10.7.
  EXPECT_EQ(csv.out,
            "mode,if_mhz,step_khz,side,open,n,a,n_bits,a_bits,synth_khz,achieved_mhz,warnings,"
            "warning_texts\n"
            "Step6k25,10.69999980926514,6.25,transmit,A5 A3,0,40,0000000000,101000,250,0.25,"
            "a-range,\"a-range, transmit: A 40 x 6.25 kHz = 250 kHz reaches the 250 kHz of one N "
            "count: other links give the same frequency\"\n"
            "Step6k25,10.69999980926514,6.25,receive,,0,0,0000000000,000000,0,10.7,,\n");
  // CSV repeats its warnings on standard error, so run_json's demand for an empty one would not
  // hold for this format.
  EXPECT_NE(csv.err.find("(a-range)"), std::string::npos);
}

TEST(CheckRun, ABoardMatchesOrSaysWhatToOpenAndClose) {
  // Both ways of writing links are mixed on purpose: a list for transmit, bits for receive. Both
  // sides agree with the chart, so the exit status is 0.
  const json same = run_json(
      {"check", "450.0125", "460.0125", "--tx", "N9,N5,N4,N1,A5,A0", "--rx", "1000100100:010001"});
  EXPECT_EQ(same["check"]["matches"], true);
  EXPECT_EQ(same["check"]["transmit"]["matches"], true);
  EXPECT_EQ(same["check"]["receive"]["to_open"], json::array());
  EXPECT_EQ(same["transmit"]["n_bits"], "1000110010");  // the chart's object, whole

  // A board that differs ends with status 1, apart from the 2 of a usage error. One differing side
  // is enough, though transmit matches.
  const json differs = run_json(
      {"check", "450.0125", "460.0125", "--tx", "N9,N5,N4,N1,A5,A0", "--rx", "N9,N5,N3,A4"}, 1);
  EXPECT_EQ(differs["check"]["matches"], false);
  EXPECT_EQ(differs["check"]["transmit"]["matches"], true);
  EXPECT_EQ(differs["check"]["receive"]["matches"], false);
  // The chart opens N9 N5 N2 A4 A0 for 460.0125 MHz and the board has N9 N5 N3 A4 open. What the
  // chart has and the board lacks goes to to_open; what the board has beyond the chart goes to
  // to_close.
  EXPECT_EQ(differs["check"]["receive"]["to_open"], json::parse(R"(["N2","A0"])"));
  EXPECT_EQ(differs["check"]["receive"]["to_close"], json::parse(R"(["N3"])"));
  EXPECT_EQ(differs["check"]["receive"]["board_open"], json::parse(R"(["N9","N5","N3","A4"])"));

  // Only the sides given are checked.
  const json transmit_only = run_json({"check", "450.0125", "--tx", "1000110010:100001"});
  EXPECT_TRUE(transmit_only["check"]["receive"].is_null());
  // A side left out is null and doesn't count against the overall match.
  EXPECT_EQ(transmit_only["check"]["matches"], true);
  const json empty_board = run_json({"check", "150.05", "--tx", ""}, 1);
  // The chart for 150.05 MHz opens nine links, seven for N 750 and two for A 10, and here all nine
  // are still to be opened.
  EXPECT_EQ(empty_board["check"]["transmit"]["to_open"].size(), 9U);
  EXPECT_EQ(empty_board["check"]["transmit"]["board_gives_mhz"], "0");

  // Only the receiver reworked: its side alone, and what it gives now.
  const json receive_only = run_json({"check", "450.0125", "460.0125", "--rx", "N9,N5,N3,A4"}, 1);
  EXPECT_TRUE(receive_only["check"]["transmit"].is_null());
  EXPECT_EQ(receive_only["check"]["receive"]["matches"], false);
  // N 552 and A 16 make 441800 kHz in high mode; the 21.4 MHz IF brings it to 463.2 MHz.
  EXPECT_EQ(receive_only["check"]["receive"]["board_gives_mhz"], "463.2");
  // With N3 closed and N2 and A0 opened, as to_open and to_close say, the board gives the wanted
  // frequency; run_json's default status of 0 checks the match as well.
  EXPECT_EQ(run_json({"check", "450.0125", "460.0125", "--rx",
                      "N9 N5 N2 A4 A0"})["check"]["receive"]["board_gives_mhz"],
            "460.0125");
  // The board's frequency is worked in the channel's mode, with its IF.
  EXPECT_EQ(run_json({"check", "148.0125", "152.5", "--if", "21.4", "--rx",
                      "1010001111:010100"})["check"]["receive"]["board_gives_mhz"],
            "152.5");

  const ProgramEnd text = run_program(
      {"check", "450.0125", "460.0125", "--tx", "N9,N5,N4,N1,A5,A0", "--rx", "N9,N5,N3,A4"});
  EXPECT_EQ(text.status, 1);
  // Matches the end of the output because the chart's own text comes before the board lines.
  EXPECT_TRUE(
      text.out.ends_with("\nboard, transmit  matches  gives 450.0125 MHz\n"
                         "board, receive   differs  gives 463.2 MHz     open N2 A0  close N3\n"))
      << text.out;
  const ProgramEnd csv = run_program({"check", "450.0125", "--tx", "N9", "--format", "csv"});
  EXPECT_EQ(csv.status, 1);
  // The last fields are the board's open links, what it gives (512 x 800 kHz = 409.6 MHz), the
  // links to open, those to close (none, so empty) and the verdict.
  EXPECT_TRUE(csv.out.ends_with(",N9,409.6,N5 N4 N1 A5 A0,,no\n")) << csv.out;
}

TEST(DecodeCheckRun, UsageErrorsSayWhatAndExitTwo) {
  struct Case {
    Args args;
    const char* message;
  };
  // Several rows hold more than one slip, so they also fix which one is reported first.
  const Case cases[] = {
      {{"decode", "--tx", "N9"}, "varn: decode: option '--mode' is required"},
      {{"decode", "--mode", "high"}, "varn: decode: option '--tx' is required"},
      {{"decode", "--mode", "7k", "--tx", ""},
       "varn: decode: invalid argument '7k' for '--mode' (high, 5k or 6.25k; HighBand, Step5k "
       "or Step6k25)"},
      {{"decode", "--mode", "5k", "--step", "6.25", "--tx", ""},
       "varn: decode: --step 6.25 is not a step of the 5k mode: the 6.25 kHz step has its own "
       "mode, --mode 6.25k"},
      {{"decode", "--mode", "5k", "--tx", "N 9 OPEN"}, "varn: decode: --tx: 'OPEN' names no link"},
      // A mistyped option is named before an operand or option left out.
      {{"decode", "--tx", "N9", "--bogus"}, "varn: decode: unrecognized option '--bogus'"},
      {{"check", "--tx", "N9", "-x"}, "varn: check: invalid option -- 'x'"},
      {{"check", "--rxx", "N9"}, "varn: check: unrecognized option '--rxx'"},
      {{"decode", "--mode", "5k", "--tx", "N10"},
       "varn: decode: --tx: 'N10' is not a link (N9 to N0, A5 to A0)"},
      {{"decode", "--mode", "5k", "--tx", "", "--rx", "1:1"},
       "varn: decode: --rx: '1:1' is not ten N digits and six A digits of 0 and 1 "
       "(1000110010:100001)"},
      {{"decode", "--mode", "5k", "--tx", "N9,N9"}, "varn: decode: --tx: 'N9' is named twice"},
      {{"decode", "--mode", "5k", "--tx", "", "--if", "x"},
       "varn: decode: --if: 'x' is not a number"},
      {{"decode", "--mode", "5k", "--tx", "", "450"}, "varn: decode: extra operand '450'"},
      {{"check", "--tx", "N9"}, "varn: check: missing operand TX"},
      {{"check", "450"}, "varn: check: option '--tx' or '--rx' is required"},
      {{"check", "450", "--tx", "X1"},
       "varn: check: --tx: 'X1' is not a link (N9 to N0, A5 to A0)"},
      {{"check", "146,5", "--tx", ""}, "varn: check: TX: '146,5' is not a number"},
      {{"check", "450", "--tx", "", "--strict"}, "varn: check: unrecognized option '--strict'"},
  };
  for (const Case& c : cases) {
    const ProgramEnd run = run_program(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    // The whole of standard error is compared, so just one complaint and the hint may appear. The
    // hint names the subcommand, which is why each row's args must start with it.
    EXPECT_EQ(run.err, std::string(c.message) + "\nTry 'varn " + c.args.front() +
                           " --help' for more information.\n");
  }
  for (const char* command : {"decode", "check"}) {
    for (const char* help_option : {"--help", "-h"}) {
      // Help answers even where an operand or a required option is missing.
      const ProgramEnd help = run_program({command, help_option});
      // Help goes to standard output with status 0, unlike the usage errors above, which leave
      // standard output empty.
      EXPECT_EQ(help.status, 0);
      EXPECT_TRUE(help.out.starts_with(std::string("Usage: varn ") + command)) << help.out;
    }
  }
}

}  // namespace
}  // namespace varn
