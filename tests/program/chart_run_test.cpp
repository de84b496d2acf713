// varn chart through the built program: the worked examples give the dialogue's bits,
// each warning and each usage error, the three formats read back, the exit statuses.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"

namespace varn {
namespace {

using json = nlohmann::ordered_json;  // keeps the keys in the order written

// Runs `varn chart` with the given operands and options and returns its parsed JSON. The vector is
// taken by value because the subcommand goes in front and the format behind, so callers must pass
// neither. Warnings belong in the JSON, hence stderr must be empty even for a run that warns. The
// exit status is not looked at here, and json::parse throws when the output is not JSON, so tests
// of failing runs call run_program directly.
json chart_json(std::vector<std::string> args) {
  args.insert(args.begin(), "chart");
  args.insert(args.end(), {"--format", "json"});
  const ProgramEnd run = run_program(args);
  EXPECT_EQ(run.err, "");
  return json::parse(run.out);
}

// Collects the codes of one side's warnings in the order the program lists them, so comparing the
// result also checks order. The side is a json value rather than a string because a warning about
// the entries as a whole has a null side: passing nullptr becomes json null and picks exactly
// those.
std::vector<std::string> warning_codes(const json& chart, const json& side) {
  std::vector<std::string> out;
  for (const json& w : chart["warnings"])
    if (w["side"] == side) out.push_back(w["code"]);
  return out;
}

using Codes = std::vector<std::string>;

// One worked row: the entries as typed, then what the JSON must hold. The bit strings run from the
// highest link to the lowest, with 1 for an open link. Only transmit warnings vary between the
// rows; the loop expects none on receive.
struct Example {
  std::vector<std::string> args;
  const char* mode;
  const char* tx_n;
  const char* tx_a;
  const char* rx_n;
  const char* rx_a;
  const char* tx_achieved;
  const char* rx_achieved;
  Codes tx_warnings;
};

// The worked examples of the divider arithmetic, entries as typed (no IF given is the
// default IF). Where the links cannot give the frequency typed, the warning says so.
TEST(ChartRun, WorkedExamplesGiveTheDialoguesBits) {
  // In HighBand, N counts 800 kHz and A 12.5 kHz: 450012.5 kHz is 562 * 800 + 33 * 12.5, and 562
  // is 1000110010. Receive first takes off 21.4 MHz, so 460012.5 becomes 438612.5, which is 548
  // and 17. At 819.2 MHz N would have to be 1024, one more than ten links hold, so both counters
  // stay full and give 1023 * 800 + 63 * 12.5 = 819187.5 kHz. In Step5k and Step6k25, N counts 40
  // steps: 150050 kHz is 750 * 200 + 10 * 5.
  const Example examples[] = {
      {{"450.0125", "460.0125"},
       "HighBand",
       "1000110010",
       "100001",
       "1000100100",
       "010001",
       "450.0125",
       "460.0125",
       {}},
      {{"421.4", "421.4"},
       "HighBand",
       "1000001110",
       "110000",
       "0111110100",
       "000000",
       "421.4",
       "421.4",
       {}},
      {{"819.2", "500"},
       "HighBand",
       "1111111111",
       "111111",
       "1001010110",
       "010000",
       "819.1875",
       "500",
       {"saturated", "off-raster"}},
      {{"150.05", "155.05", "--step", "5"},
       "Step5k",
       "1011101110",
       "001010",
       "1011010001",
       "011110",
       "150.05",
       "155.05",
       {}},
      {{"148.0125", "152.5", "--if", "21.4", "--step", "5"},
       "Step5k",
       "1011100100",
       "000010",
       "1010001111",
       "010100",
       "148.01",
       "152.5",
       {"off-raster"}},
      {{"150.00625", "160.00625", "--if", "21.4", "--step", "6.25"},
       "Step6k25",
       "1001011000",
       "000001",
       "1000101010",
       "010001",
       "150.00625",
       "160.00625",
       {}},
  };
  for (const Example& e : examples) {
    // The transmit entry names the row when an expectation fails, so it should stay different from
    // row to row.
    const std::string what = e.args.front();
    const json chart = chart_json(e.args);
    EXPECT_EQ(chart["mode"], e.mode) << what;
    EXPECT_EQ(chart["transmit"]["n_bits"], e.tx_n) << what;
    EXPECT_EQ(chart["transmit"]["a_bits"], e.tx_a) << what;
    EXPECT_EQ(chart["receive"]["n_bits"], e.rx_n) << what;
    EXPECT_EQ(chart["receive"]["a_bits"], e.rx_a) << what;
    EXPECT_EQ(chart["transmit"]["achieved_mhz"], e.tx_achieved) << what;
    EXPECT_EQ(chart["receive"]["achieved_mhz"], e.rx_achieved) << what;
    EXPECT_EQ(warning_codes(chart, "transmit"), e.tx_warnings) << what;
    EXPECT_EQ(warning_codes(chart, "receive"), Codes{}) << what;
  }
}

// The keys are compared as whole lists, so an added, missing or moved key fails. This works only
// because ordered_json keeps the order of the output; plain nlohmann::json would sort them.
TEST(ChartRun, TheJsonObjectHasExactlyTheDocumentedKeys) {
  const json low = chart_json({"150.05", "155.05"});
  std::vector<std::string> keys;
  for (const auto& [key, value] : low.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"mode", "tx_mhz", "rx_mhz", "if_mhz", "step_khz",
                                            "step_from", "transmit", "receive", "warnings"}));
  // The chart keeps the dialogue's default step; where a step came from is said.
  EXPECT_EQ(low["step_from"], "default");
  EXPECT_EQ(chart_json({"150.05", "--step", "6.25"})["step_from"], "--step");
  // A typed step of 0 counts as not given, so its origin is the default and not the option.
  EXPECT_EQ(chart_json({"150.05", "--step", "0"})["step_from"], "default");
  // From 200 MHz up there is no step at all, so its origin is null rather than "default".
  EXPECT_TRUE(chart_json({"450.05"})["step_from"].is_null());
  std::vector<std::string> side_keys;
  for (const auto& [key, value] : low["transmit"].items()) side_keys.push_back(key);
  EXPECT_EQ(side_keys, (std::vector<std::string>{"synth_khz", "n", "a", "n_bits", "a_bits", "open",
                                                 "report_open", "achieved_mhz"}));
  // The values used, after the defaults, as the number format writes them.
  EXPECT_EQ(low["tx_mhz"], "150.05");
  EXPECT_EQ(low["rx_mhz"], "155.05");
  // The default IF is the single-precision value nearest 10.7, shown with a double's digits. An IF
  // typed as 10.7 is a double and reads back as 10.7, so the two must not be merged. The
  // difference of about 0.0002 kHz does not show in the receive synth_khz below, which is 155050 -
  // 10700 = 144350.
  EXPECT_EQ(low["if_mhz"], "10.69999980926514");
  EXPECT_EQ(low["step_khz"], "5");
  EXPECT_EQ(low["transmit"]["synth_khz"], "150050");
  EXPECT_EQ(low["transmit"]["n"], 750);
  EXPECT_EQ(low["transmit"]["a"], 10);
  EXPECT_EQ(low["transmit"]["open"],
            json::parse(R"(["N9","N7","N6","N5","N3","N2","N1","A3","A1"])"));
  EXPECT_EQ(low["receive"]["synth_khz"], "144350");
  EXPECT_TRUE(low["warnings"].is_array());

  const json high = chart_json({"450.0125"});
  EXPECT_EQ(high["rx_mhz"], "450.0125");  // RX omitted is TX
  EXPECT_TRUE(high["if_mhz"].is_null());
  EXPECT_TRUE(high["step_khz"].is_null());
  EXPECT_EQ(high["receive"]["synth_khz"], "428612.5");
}

// Numbers in the dialogue's own syntax give the dialogue's own doubles.
TEST(ChartRun, NumbersAreReadAsTheDialogueReadsThem) {
  // Blanks inside a number are skipped, &H1C2 is hexadecimal for 450, and a trailing # marks a
  // double. An RX of 0 means the same as TX, just as 0 for the IF or the step means its default.
  EXPECT_EQ(chart_json({" 4 50.0125 "})["tx_mhz"], "450.0125");
  EXPECT_EQ(chart_json({"&H1C2"})["tx_mhz"], "450");
  EXPECT_EQ(chart_json({"4.5E2", "0"})["rx_mhz"], "450");
  EXPECT_EQ(chart_json({"150#", "0", "--if", "0", "--step", "0"})["if_mhz"], "10.69999980926514");
  EXPECT_EQ(chart_json({"150", "--if", "10.7"})["if_mhz"], "10.7");
  // These two pin the border between the bands: 200 itself already belongs to HighBand.
  EXPECT_EQ(chart_json({"199.99"})["mode"], "Step5k");
  EXPECT_EQ(chart_json({"200"})["mode"], "HighBand");
  EXPECT_EQ(chart_json({"150", "--step", "6.25"})["mode"], "Step6k25");
}

TEST(ChartRun, EachWarningWithItsSide) {
  struct Case {
    std::vector<std::string> args;
    Codes entries, transmit, receive;
  };
  // Each row holds the arguments, then the codes without a side, on transmit and on receive.
  // 148.0125 is off the raster on both sides, since RX repeats TX and 12.5 kHz of remainder is no
  // multiple of 5. An RX of 5 is negative once the 10.7 MHz IF is taken off, and 20 likewise with
  // 21.4 in HighBand. A step of 12.5 draws its own warning, yet 150 MHz still comes out exactly,
  // because its remainder after N is zero.
  const Case cases[] = {
      {{"148.0125"}, {}, {"off-raster"}, {"off-raster"}},
      {{"819.2", "460"}, {}, {"saturated", "off-raster"}, {}},
      {{"150", "5"}, {}, {}, {"negative", "off-raster"}},
      {{"450", "20"}, {}, {}, {"negative", "off-raster"}},
      {{"150", "--if", "21.4", "--step", "12.5"}, {"step"}, {}, {}},
      {{"150.02", "--step", "10"}, {"step"}, {"report-differs"}, {"report-differs"}},
      {{"450", "--if", "21.4"}, {"ignored"}, {}, {}},
      {{"450", "--step", "5"}, {"ignored"}, {}, {}},
  };
  for (const Case& c : cases) {
    const json chart = chart_json(c.args);
    // nullptr selects the warnings about the entries. Checking all three groups for every case
    // also catches a warning filed under the wrong side.
    EXPECT_EQ(warning_codes(chart, nullptr), c.entries) << c.args.front();
    EXPECT_EQ(warning_codes(chart, "transmit"), c.transmit) << c.args.front();
    EXPECT_EQ(warning_codes(chart, "receive"), c.receive) << c.args.front();
  }
  const json off = chart_json({"148.0125", "152.5", "--if", "21.4"});
  EXPECT_EQ(off["warnings"][0]["text"], "the links give 148.01 MHz, 2.5 kHz below 148.0125 MHz");
}

TEST(ChartRun, TextIsAShortTableWithItsWarningsAfterIt) {
  const ProgramEnd run = run_program({"chart", "450.0125", "460.0125"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "mode HighBand (200 MHz and above: no IF, no step)\n"
            "\n"
            "side      asked MHz  synth kHz  N    N9..N0      A   A5..A0  achieved MHz\n"
            "transmit  450.0125   450012.5   562  1000110010  33  100001  450.0125\n"
            "receive   460.0125   438612.5   548  1000100100  17  010001  460.0125\n"
            "\n"
            "open on transmit  N9 N5 N4 N1 A5 A0\n"
            "open on receive   N9 N5 N2 A4 A0\n");

  // The text writes its numbers in one form, the warnings' form too.
  const ProgramEnd small = run_program({"chart", "0.1", "0.2", "--step", "0.3", "--if", "0.0001"});
  EXPECT_EQ(small.out.substr(0, small.out.find('\n')), "mode Step5k, IF 0.0001 MHz, step 0.3 kHz");
  EXPECT_NE(small.out.find("! step: the step 0.3 kHz"), std::string::npos);

  // The warnings go with the answer, so that `> file` keeps them.
  const ProgramEnd warned = run_program({"chart", "148.0125", "--step", "10"});
  // Warnings alone leave the status at 0 and stderr empty; only --strict turns them into a
  // failure.
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.err, "");
  EXPECT_NE(warned.out.find("printed report, transmit  N9 N7 N6 N5 N2\n"), std::string::npos);
  // With a step of 10, N still counts 200 kHz while A counts the step. Transmit is 740 * 200 with
  // 12.5 left, so A is 1 and the links give 148010 kHz. Receive, 137312.5, is 686 * 200 with 112.5
  // left, so A is 11: A3 A1 A0. That list is what pushes the last warning past 80 columns, and its
  // rest goes on in a line indented by two.
  EXPECT_TRUE(warned.out.ends_with(
      "printed report, receive   N9 N7 N5 N3 N2 N1 A0\n"
      "\n"
      "! step: the step 10 kHz is neither 5 nor 6.25 kHz\n"
      "! off-raster, transmit: the links give 148.01 MHz, 2.5 kHz below 148.0125 MHz\n"
      "! report-differs, transmit: the printed report shows no A link, the screen A0\n"
      "! off-raster, receive: the links give 148.01 MHz, 2.5 kHz below 148.0125 MHz\n"
      "! report-differs, receive: the printed report shows A links A0, the screen A3 A1\n"
      "  A0\n"))
      << warned.out;
  std::istringstream lines(warned.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
}

// Values too long for the table's columns: the table becomes a block per side, each
// value on its own line and wrapped, so that nothing passes 80 columns and no digit is
// lost. The same holds for check and decode, which share the table.
TEST(ChartRun, TextFitsEightyColumnsWhateverTheValues) {
  // The exit statuses are left unchecked here, because a check whose board differs ends with 1 and
  // still prints its table.
  const std::vector<std::string> runs[] = {
      {"chart", "146.123456789", "155.987654321", "--if", "21.4", "--step", "12.5"},
      {"chart", "1638.123456789123456789"},
      {"chart", "1E-300"},
      {"chart", "0.1", "0.2", "--step", "0.000001", "--if", "1E-300"},
      {"check", "146.123456789", "155.987654321", "--if", "21.4", "--tx", ""},
      {"check", "1E-300", "--tx", "N9,N8,N7,N6,N5,N4,N3,N2,N1,N0,A5,A4,A3,A2,A1,A0"},
      {"check", "546.125", "--tx", "N8,N6,N4,N2,N0,A4,A2,A0"},
      {"decode", "--mode", "5k", "--if", "1E-300", "--tx", "N9,A0", "--rx", "N0"},
  };
  for (const std::vector<std::string>& args : runs) {
    const ProgramEnd run = run_program(args);
    // Without this an empty output would pass, since the loop below would have no line to measure.
    ASSERT_NE(run.out, "") << args[1] << run.err;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80U) << args[0] << " " << args[1] << ": " << line;
    }
  }

  const ProgramEnd block =
      run_program({"chart", "146.123456789", "155.987654321", "--if", "21.4", "--step", "12.5"});
  // Cuts the output just before the receive block. Were the wide table printed instead, find would
  // give npos and the whole text would be compared, so the failure shows it. The numbers come from
  // N counting 200 kHz and A the typed 12.5: 146123.456789 leaves 123.456789 after 730, which
  // holds 9 steps, giving 146112.5 kHz.
  EXPECT_EQ(block.out.substr(0, block.out.find("\nreceive\n")),
            "mode Step5k, IF 21.4 MHz, step 12.5 kHz\n"
            "\n"
            "transmit\n"
            "  asked MHz     146.123456789\n"
            "  synth kHz     146123.456789\n"
            "  N             730\n"
            "  N9..N0        1011011010\n"
            "  A             9\n"
            "  A5..A0        001001\n"
            "  achieved MHz  146.1125\n");

  // Every link to change: the check's row becomes a line per cell.
  const ProgramEnd check = run_program({"check", "546.125", "--tx", "N8,N6,N4,N2,N0,A4,A2,A0"});
  // The board is the exact opposite of the chart: 546.125 MHz needs N 682 and A 42, every second
  // link from N9 and A5 down, while the board has 341 and 21 open. So all 16 links must change,
  // and the board gives 341 * 800 + 21 * 12.5 = 273062.5 kHz.
  EXPECT_TRUE(
      check.out.ends_with("\nboard, transmit\n"
                          "  differs\n"
                          "  gives 273.0625 MHz\n"
                          "  open N9 N7 N5 N3 N1 A5 A3 A1\n"
                          "  close N8 N6 N4 N2 N0 A4 A2 A0\n"))
      << check.out;

  // The wrapped digits put together again give the whole value.
  const ProgramEnd tiny = run_program({"chart", "1E-300"});
  std::istringstream lines(tiny.out);
  std::string asked;
  // Reads from the transmit side's asked value up to its synth line, so the receive block never
  // mixes in. Values start at column 16: two blanks, the longest label "achieved MHz" and two
  // more. The test for a non-empty `asked` skips the lines before the value, some of which are
  // shorter than 16 characters and would make substr throw.
  for (std::string line; std::getline(lines, line) && !line.starts_with("  synth");) {
    if (line.starts_with("  asked MHz"))
      asked = line.substr(16);
    else if (!asked.empty())
      asked += line.substr(16);
  }
  // 1E-300 written out has 299 zeros between the point and the 1.
  EXPECT_EQ(asked, "0." + std::string(299, '0') + "1");
}

TEST(ChartRun, CsvIsAHeaderAndARowPerSide) {
  const ProgramEnd run =
      run_program({"chart", "148.0125", "152.5", "--if", "21.4", "--format", "csv"});
  EXPECT_EQ(run.status, 0);
  // Unlike text and JSON, CSV also puts its warnings on stderr, though the status stays 0.
  EXPECT_NE(run.err.find("(off-raster)"), std::string::npos);
  // The transmit warning's text is quoted because it contains commas. The receive row ends in two
  // commas, for its two empty warning fields.
  EXPECT_EQ(run.out,
            "mode,tx_mhz,rx_mhz,if_mhz,step_khz,step_from,side,synth_khz,n,a,n_bits,a_bits,open,"
            "report_open,achieved_mhz,warnings,warning_texts\n"
            "Step5k,148.0125,152.5,21.4,5,default,transmit,148012.5,740,2,1011100100,000010,"
            "N9 N7 N6 N5 N2 A1,N9 N7 N6 N5 N2 A1,148.01,off-raster,"
            "\"off-raster, transmit: the links give 148.01 MHz, 2.5 kHz below 148.0125 MHz\"\n"
            "Step5k,148.0125,152.5,21.4,5,default,receive,131100,655,20,1010001111,010100,"
            "N9 N7 N3 N2 N1 N0 A4 A2,N9 N7 N3 N2 N1 N0 A4 A2,152.5,,\n");
  // A warning about the entries stands on both sides' rows, after the side's own.
  const ProgramEnd step = run_program({"chart", "450.0125", "--step", "5", "--format", "csv"});
  // The step warning has no side and its text has no comma, so it stands unquoted at the end of
  // the row.
  EXPECT_NE(step.out.find(",ignored,ignored: the step is not used at 200 MHz and above\n"),
            std::string::npos)
      << step.out;
}

TEST(ChartRun, StrictTurnsAnyWarningIntoStatusOne) {
  // Status 1 here means the chart was made but has a warning; a usage error ends with 2 and prints
  // no chart.
  const ProgramEnd warned = run_program({"chart", "148.0125", "--strict", "--format", "json"});
  EXPECT_EQ(warned.status, 1);
  EXPECT_FALSE(json::parse(warned.out)["warnings"].empty());  // the output is still written
  EXPECT_EQ(run_program({"chart", "148.0125"}).status, 0);
  EXPECT_EQ(run_program({"chart", "450.0125", "--strict"}).status, 0);
}

TEST(ChartRun, UsageErrorsSayWhatAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 1E309 is beyond a double and fails while it is read, so the message names the operand and the
  // status is 2. `--st` fails because it begins both --step and --strict.
  const Case cases[] = {
      {{"chart"}, "varn: chart: missing operand TX"},
      {{"chart", "146,5"}, "varn: chart: TX: '146,5' is not a number"},
      {{"chart", "450", "146.5MHZ"}, "varn: chart: RX: '146.5MHZ' is not a number"},
      {{"chart", "1E309"}, "varn: chart: TX: '1E309' is not a number (Overflow)"},
      {{"chart", "150", "--if", "5.5%"},
       "varn: chart: --if: '5.5%' is not a number (Type mismatch)"},
      {{"chart", "150", "--step", "1-2"}, "varn: chart: --step: '1-2' is not a number"},
      {{"chart", "0"}, "varn: chart: TX: 0 is not a transmit frequency"},
      {{"chart", "450", "--format", "xml"},
       "varn: chart: invalid argument 'xml' for '--format' (text, csv, json, sheet or pdf)"},
      {{"chart", "450", "--if"}, "varn: chart: option '--if' requires an argument"},
      {{"chart", "450", "--if", "1", "--if", "2"},
       "varn: chart: option '--if' given more than once"},
      {{"chart", "450", "--st", "5"},
       "varn: chart: option '--st' is ambiguous; possibilities: '--step' '--strict'"},
      {{"chart", "450", "--strict=yes"},
       "varn: chart: option '--strict' doesn't allow an argument"},
      {{"chart", "450", "460", "470"}, "varn: chart: extra operand '470'"},
      {{"chart", "450", "--bogus"}, "varn: chart: unrecognized option '--bogus'"},
      {{"chart", "450", "-x"}, "varn: chart: invalid option -- 'x'"},
  };
  for (const Case& c : cases) {
    const ProgramEnd run = run_program(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    // The whole of stderr is compared, so a second message or a missing hint fails too.
    EXPECT_EQ(run.err,
              std::string(c.message) + "\nTry 'varn chart --help' for more information.\n");
  }
}

TEST(ChartRun, PrefixesAndOperandsAfterTheOptionsEnd) {
  // `--fo` is accepted because only --format begins that way.
  EXPECT_EQ(json::parse(run_program({"chart", "450", "--fo", "json"}).out)["mode"], "HighBand");
  EXPECT_EQ(json::parse(run_program({"chart", "150", "--format=json", "--", "-.5"}).out)["rx_mhz"],
            "-.5");
  // A dash followed by a number is an operand even without `--`, whereas `-x` is refused as an
  // option. A receive frequency may be below zero; a transmit frequency may not.
  EXPECT_EQ(json::parse(run_program({"chart", "150", "-5", "--format=json"}).out)["rx_mhz"], "-5");
  // A negative number is an operand, though no transmitter goes below zero.
  EXPECT_EQ(run_program({"chart", "-5", "--format", "json"}).err,
            "varn: chart: TX: -5 MHz is below zero: no link setting transmits there\n"
            "Try 'varn chart --help' for more information.\n");
}

// Frequencies within the links' reach, but an IF the arithmetic cannot take away.
TEST(ChartRun, AnArithmeticOverflowEndsWithStatusOne) {
  // 1E308 still fits a double, so it passes as an entry, but in kHz it would be 1E311, which does
  // not. The failure therefore comes from the calculation: status 1, no usage hint and nothing on
  // stdout.
  const ProgramEnd run = run_program({"chart", "100", "100", "--if", "1E308"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "varn: Overflow\n");
}

TEST(ChartRun, HelpDescribesTheSubcommand) {
  const ProgramEnd run = run_program({"chart", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: varn chart TX [RX] [OPTION]...\n")) << run.out;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79U) << line;
  // The main help must list the subcommand too, at the start of a line of its own.
  EXPECT_NE(run_program({"--help"}).out.find("\n  chart "), std::string::npos);
}

}  // namespace
}  // namespace varn
