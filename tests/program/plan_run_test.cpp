// varn plan through the built program: CHIRP and plain files made here, every bad-row
// case, each plan row against `varn chart` of the same entries, the summary against a
// scan of the channels, the sheet's pages and marks, the output file and the printer.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

using json = nlohmann::ordered_json;

// A directory of its own for each test, removed at the end. Every run's paper is
// dated 2024-05-01 (the launcher's fixed_date_epoch).
class PlanRun : public ::testing::Test {
 protected:
  // Writes text under name in the test's directory and gives back the path for the command line.
  // Using a name again must replace the content: the bad-row cases rewrite bad.csv and out.txt on
  // every turn of their loop.
  std::string file(const std::string& name, const std::string& text) const {
    return scratch_.write(name, text);
  }
  // Names of everything in the test's directory, sorted because a directory iterator gives no
  // fixed order. Tests compare the whole list, so a temporary file left behind by a run makes them
  // fail.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
  // its value from scratch_.path().
  ScratchDir scratch_{"varn-plan-test"};
  const std::filesystem::path dir_ = scratch_.path();
};

// Splits at '\n' and drops it, but keeps a '\r'. A newline at the end of the text adds no empty
// last line, and empty text gives no lines at all, which the counts and indexes below rely on.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// CHIRP's header and the columns after Offset, as its CSV export writes them.
const std::string chirp_header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
// Starts with the comma that ends the Offset field, then fills the thirteen columns from Tone to
// DVCODE, the last six of them empty, so a row is complete once this is appended.
const std::string chirp_tail = ",Tone,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n";

// Packs the awkward parts of a real export into one file: a UTF-8 byte order mark, CRLF line ends,
// a '#' line between header and rows, a comma inside quotes and doubled quotes. It is built from
// the two strings above during static initialisation, so it must stay below them.
const std::string chirp_plan = "\xEF\xBB\xBF" + chirp_header +
                               "# exported for the bench\r\n"
                               "1,\"Rptr, north\",146.940000,-,0.600000" +
                               chirp_tail + "2,Up,144.390000,+,0.600000" + chirp_tail +
                               "3,Simplex,146.520000,,0.600000" + chirp_tail +
                               "4,UHF split,446.000000,split,441.000000" + chirp_tail +
                               "5,\"WX \"\"1\"\"\",162.550000,off,0.000000" + chirp_tail;

// Frequency is the receive side and Duplex says how Offset gives the transmit side: '-' makes
// 146.94 - 0.6 = 146.34, '+' makes 144.39 + 0.6 = 144.99, and 'split' takes Offset itself, 441. An
// empty Duplex ignores the 0.6 in its row, and 'off' leaves no transmit frequency.
TEST_F(PlanRun, ChirpListWithEveryDuplex) {
  const ProgramEnd run = run_program({"plan", file("radio.csv", chirp_plan), "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const json plan = json::parse(run.out);
  const json& channels = plan["channels"];
  ASSERT_EQ(channels.size(), 5U);  // the receive-only channel on its receive side
  // Each row holds location, name, transmit and receive, in that order, while the file gives the
  // receive frequency first.
  const char* expected[][4] = {{"1", "Rptr, north", "146.34", "146.94"},
                               {"2", "Up", "144.99", "144.39"},
                               {"3", "Simplex", "146.52", "146.52"},
                               {"4", "UHF split", "441", "446"},
                               {"5", "WX \"1\"", "no transmit", "162.55"}};
  for (std::size_t i = 0; i < channels.size(); ++i) {
    EXPECT_EQ(channels[i]["location"], std::stoi(expected[i][0]));
    EXPECT_EQ(channels[i]["name"], expected[i][1]);
    EXPECT_EQ(channels[i]["tx_mhz"], expected[i][2]);
    EXPECT_EQ(channels[i]["rx_mhz"], expected[i][3]);
    EXPECT_EQ(channels[i]["receive"]["achieved_mhz"], expected[i][3]);
    // The fifth channel has null for its transmit side, so there is no achieved frequency to read;
    // it is checked after the loop.
    if (i < 4) {
      EXPECT_EQ(channels[i]["transmit"]["achieved_mhz"], expected[i][2]);
    }
  }
  // Worked on its receive frequency, with the plan's IF and step: the receiver must be
  // programmed all the same.
  EXPECT_TRUE(channels[4]["transmit"].is_null());
  EXPECT_EQ(channels[4]["mode"], "Step5k");
  // The receive synthesizer runs below the channel by the IF: 162.55 - 10.7 = 151.85 MHz.
  EXPECT_EQ(channels[4]["receive"]["synth_khz"], "151850");
  const json& summary = plan["summary"];
  EXPECT_EQ(summary["charted"], 5);
  // The channel is charted, listed here and counted among the warnings as well, so all three
  // places must agree.
  ASSERT_EQ(summary["receive_only"].size(), 1U);
  EXPECT_EQ(summary["receive_only"][0]["location"], 5);
  EXPECT_EQ(summary["receive_only"][0]["name"], "WX \"1\"");
  EXPECT_EQ(summary["receive_only"][0]["rx_mhz"], "162.55");
  EXPECT_EQ(summary["warnings"]["receive-only"], 1);
  // The same plan, strict: a channel that only receives is no fault of the plan.
  EXPECT_EQ(run_program({"plan", file("radio.csv", chirp_plan), "--strict"}).status, 0);
  // The counterpart that shows --strict does act: 146.34, 146.52 and 441 MHz lie outside 144 to
  // 146, and such warnings turn the status to 1.
  EXPECT_EQ(run_program({"plan", file("radio.csv", chirp_plan), "--strict", "--tx-band", "144:146"})
                .status,
            1);
}

TEST_F(PlanRun, ReadsStandardInputAndNamesIt) {
  // Runs plan with the file on standard input. The operands go between the command and the format
  // option, so an empty list tests a command line without any file operand.
  auto run_from = [&](const std::string& plan, std::vector<std::string> operands) {
    operands.insert(operands.begin(), "plan");
    operands.insert(operands.end(), {"--format", "json"});
    return run_program(operands, {.in = Input::file(plan)});
  };
  // Both spellings must read standard input: an explicit "-" and no operand at all.
  for (const std::vector<std::string>& operand : {std::vector<std::string>{"-"}, {}}) {
    const ProgramEnd run = run_from(file("radio.csv", chirp_plan), operand);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(run.out)["channels"].size(), 5U);
  }
  const ProgramEnd bad = run_from(file("bad.csv", "tx_mhz\n146.5\nx\n"), {"-"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "standard input:3: column 'tx_mhz': 'x' is not a number\n");
  EXPECT_EQ(bad.out, "");
}

// Columns are found by their header names, not by position, and an empty cell means the default
// for that row only.
TEST_F(PlanRun, PlainListWithColumnsInAnotherOrder) {
  const std::string plan = file("plain.csv",
                                "name,step_khz,if_mhz,rx_mhz,tx_mhz\n"
                                "low,6.25,21.4,160.00625,150.00625\n"
                                "default IF,,,155.05,150.05\n"
                                "UHF,,,460.0125,450.0125\n");
  const ProgramEnd run = run_program({"plan", plan, "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json channels = json::parse(run.out)["channels"];
  ASSERT_EQ(channels.size(), 3U);
  EXPECT_EQ(channels[0]["mode"], "Step6k25");
  // 150.00625 MHz is 24001 steps of 6.25 kHz, and 24001 = 40 x 600 + 1. N is therefore 600, or
  // 1001011000 in binary, and A is 1, both written with leading zeros to their full width of ten
  // and six bits.
  EXPECT_EQ(channels[0]["transmit"]["n_bits"], "1001011000");
  EXPECT_EQ(channels[0]["transmit"]["a_bits"], "000001");
  EXPECT_EQ(channels[1]["mode"], "Step5k");
  // The default IF is 10.7 held in single precision, printed with sixteen significant digits. An
  // IF typed as 10.7 would not read like this, so the text also tells that the default was used.
  EXPECT_EQ(channels[1]["if_mhz"], "10.69999980926514");
  // 155.05 - 10.7 = 144.35 MHz is 28870 steps of 5 kHz, and 28870 = 40 x 721 + 30, so N is 721.
  EXPECT_EQ(channels[1]["receive"]["n_bits"], "1011010001");
  EXPECT_EQ(channels[2]["mode"], "HighBand");
  EXPECT_EQ(channels[2]["location"], 3);  // the row's number in a plain list
}

// One faulty plan and all the messages it must bring. The label in what only goes into failure
// output, to tell which case of the loop broke.
struct BadPlan {
  const char* what;
  std::string text;
  std::vector<std::string> err;  // each line after "FILE:"
};

// Reading goes on after a bad row, so one run reports all of them, yet no part of the plan is
// output, neither to a file nor to standard output.
TEST_F(PlanRun, BadRowsAreReportedAndNothingIsWritten) {
  const BadPlan cases[] = {
      {"not a number",
       "tx_mhz,rx_mhz\n146.5,147\n146.5,\"146,5\"\n",
       {"3: column 'rx_mhz': '146,5' is not a number"}},
      {"every bad row",
       "tx_mhz,name\n\nx,a\n146.5,b\n,c\n",
       {"3: column 'tx_mhz': 'x' is not a number", "5: column 'tx_mhz': empty transmit frequency"}},
      {"missing column", "name,tx_mhz,rx_mhz\nshort,146.5\n", {"2: column 'rx_mhz' is missing"}},
      {"CHIRP Duplex",
       chirp_header + "1,x,146.52,dup,0.6" + chirp_tail,
       {"2: column 'Duplex': 'dup' is not one of '', '+', '-', 'split', 'off'"}},
      {"header",
       "frequency_mhz\n146.5\n",
       {"1: the header row names no transmit frequency: a plain list needs a column 'tx_mhz', "
        "a CHIRP list the columns 'Location', 'Frequency', 'Duplex' and 'Offset'"}},
  };
  for (const BadPlan& c : cases) {
    const std::string plan = file("bad.csv", c.text);
    // Written anew for each case, so an output file touched by one case cannot hide behind the
    // next.
    const std::string out = file("out.txt", "the old output\n");
    const ProgramEnd run = run_program({"plan", plan, "-o", out});
    EXPECT_EQ(run.status, 2) << c.what;
    std::string err;
    // The exact text is compared, so an extra message, a missing one or another order fails the
    // case.
    for (const std::string& line : c.err) err += plan + ":" + line + "\n";
    EXPECT_EQ(run.err, err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(read_text_file(out), "the old output\n") << c.what;
    // Just the two files made here: no half-written or temporary output may stay beside them.
    EXPECT_EQ(entries(), (std::vector<std::string>{"bad.csv", "out.txt"})) << c.what;
    // The same plan without -o, since standard output cannot be put back once something has been
    // written to it.
    const ProgramEnd to_standard_output = run_program({"plan", plan, "--format", "json"});
    EXPECT_EQ(to_standard_output.status, 2) << c.what;
    EXPECT_EQ(to_standard_output.out, "") << c.what;
  }
}

// Faulty arguments and unreadable files share status 2 with bad rows. Output and printer failures
// give 1 instead, as the last test expects.
TEST_F(PlanRun, UsageErrorsAndUnreadableInput) {
  const std::string plan = file("p.csv", "tx_mhz\n146.52\n");
  struct Case {
    std::vector<std::string> args;
    std::string err_start;
  };
  // Only the start of each message is compared. A bound of blanks, as in '144: ', counts as
  // missing just like an empty one.
  const Case cases[] = {
      {{"plan", plan, "--format", "xml"}, "varn: plan: invalid argument 'xml' for '--format'"},
      {{"plan", plan, "--if", "10,7"}, "varn: plan: --if: '10,7' is not a number"},
      {{"plan", plan, "--tx-band", "144"}, "varn: plan: --tx-band: '144' is not LO:HI"},
      // An empty bound is no 0 MHz.
      {{"plan", plan, "--tx-band", ":"}, "varn: plan: --tx-band: ':' has no low bound"},
      {{"plan", plan, "--tx-band", "144:"}, "varn: plan: --tx-band: '144:' has no high bound"},
      {{"plan", plan, "--rx-band", ":148"}, "varn: plan: --rx-band: ':148' has no low bound"},
      {{"plan", plan, "--rx-band", "144: "}, "varn: plan: --rx-band: '144: ' has no high bound"},
      {{"plan", plan, "--rx-band", "148:144"}, "varn: plan: --rx-band: '148:144' ends below"},
      {{"plan", (dir_ / "none.csv").string()},
       "varn: " + (dir_ / "none.csv").string() + ": No such file or directory"},
      {{"plan", dir_.string()}, "varn: " + dir_.string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    const ProgramEnd run = run_program(c.args);
    EXPECT_EQ(run.status, 2) << c.err_start;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(PlanRun, AnEmptyPlanPrintsTheEmptyTable) {
  // Three ways to have no channels: a file of no bytes, a plain header alone and a CHIRP header
  // alone. The file of no bytes has no header row either, but that is no error, unlike a header
  // that names no transmit column.
  for (const std::string& text : {std::string(""), std::string("tx_mhz,name\n"), chirp_header}) {
    const std::string plan = file("empty.csv", text);
    const ProgramEnd json_run = run_program({"plan", plan, "--format", "json"});
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    const json parsed = json::parse(json_run.out);
    EXPECT_TRUE(parsed["channels"].empty());
    EXPECT_EQ(parsed["summary"]["charted"], 0);
    // With no channel there is no lowest frequency, and null says so where a zero would look like
    // a value.
    EXPECT_TRUE(parsed["summary"]["transmit"]["lowest"].is_null());
    const ProgramEnd text_run = run_program({"plan", plan});
    EXPECT_EQ(text_run.status, 0);
    EXPECT_TRUE(text_run.out.starts_with("empty.csv (" + plan + "), ")) << text_run.out;
    EXPECT_NE(text_run.out.find("\nno channel charted\n\n  LOC NAME"), std::string::npos)
        << text_run.out;
    EXPECT_NE(text_run.out.find("SUMMARY: 0 channels charted"), std::string::npos);
    const ProgramEnd csv_run = run_program({"plan", plan, "--format", "csv"});
    // The CSV keeps its header row, so that a reader of it still finds the columns.
    EXPECT_EQ(lines_of(csv_run.out).size(), 1U);
  }
}

// The text and the sheet say where the channels came from (the file's own name and
// where it is, however it was typed), when, and with what setting: once for a plan
// whose channels share one, per channel under the name when they differ.
TEST_F(PlanRun, TextAndSheetHeadWithTheSourceTheDateAndTheSetting) {
  // The directory must exist for the path through "sub/.." to open, though nothing is put in it.
  std::filesystem::create_directory(dir_ / "sub");
  // One row leaves the step empty and the other gives 5. The raster yields 5 for the first as
  // well, so the channels still share one setting and the heading can state it once.
  const std::string uniform = file("uniform.csv",
                                   "tx_mhz,rx_mhz,if_mhz,step_khz,name\n"
                                   "146.52,,21.4,,Fireground 1\n"
                                   "146.54,,21.4,5,Fireground 2\n");
  const std::string mixed = file("mixed.csv",
                                 "tx_mhz,rx_mhz,if_mhz,step_khz,name\n"
                                 "146.52,,21.4,,Fireground 1\n"
                                 "446,,,,Fireground 2\n"
                                 "146.5625,,,6.25,Simplex\n");
  // A roundabout spelling of the path to uniform.csv. The outputs below must show the direct path
  // instead.
  const std::string typed = (dir_ / "sub" / ".." / "uniform.csv").string();

  const ProgramEnd text = run_program({"plan", typed});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(text.out.starts_with("uniform.csv (" + uniform +
                                   "), 2024-05-01\n"
                                   "mode Step5k, IF 21.4 MHz, step 5 kHz\n"
                                   "\n"
                                   "  LOC NAME"))
      << text.out;
  const ProgramEnd sheet = run_program({"plan", typed, "--format", "sheet"});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  std::vector<std::string> lines = lines_of(sheet.out);
  // The title and file name take 30 columns and the date with the page number 18, so 32 blanks put
  // the page number at the right edge of 80 columns.
  EXPECT_EQ(lines.at(0),
            "VARN CHANNEL PLAN  uniform.csv" + std::string(32, ' ') + "2024-05-01  PAGE 1");
  EXPECT_EQ(lines.at(1), "FILE " + uniform);
  EXPECT_EQ(lines.at(2), "mode Step5k, IF 21.4 MHz, step 5 kHz");
  // Names cut to the column keep what tells them apart, and the mark of the cut.
  EXPECT_TRUE(lines.at(6).starts_with("    1 Firegro~ 1 TX")) << lines.at(6);
  EXPECT_TRUE(lines.at(7).starts_with("                 RX")) << lines.at(7);
  EXPECT_TRUE(lines.at(8).starts_with("    2 Firegro~ 2 TX")) << lines.at(8);

  const ProgramEnd mixed_text = run_program({"plan", mixed});
  ASSERT_EQ(mixed_text.status, 0) << mixed_text.err;
  const std::vector<std::string> text_lines = lines_of(mixed_text.out);
  EXPECT_EQ(text_lines.at(1), "mode, IF and step per channel: IF and step under the name");
  // 146.52 - 21.4 = 125.12 MHz is 25024 steps of 5 kHz, and 25024 = 40 x 625 + 24, which gives
  // these N and A bits.
  EXPECT_EQ(text_lines.at(5),
            "      IF 21.4 MHz, step 5 kHz   RX             146.52  "
            "1001110001 011000");
  // The row that gives no step has the raster's, and says so.
  EXPECT_EQ(text_lines.at(8), "      step 5 kHz: the raster that holds its frequencies");
  EXPECT_EQ(text_lines.at(10).substr(0, 32), std::string(32, ' '));  // HighBand: the mode says
  EXPECT_TRUE(text_lines.at(14).starts_with("      IF 10.7, step 6.25        RX"))
      << text_lines.at(14);
  lines = lines_of(run_program({"plan", mixed, "--format", "sheet"}).out);
  EXPECT_EQ(lines.at(2), "mode, IF and step per channel: IF and step under the name");
  // The sheet gives each channel two lines from index 6 on, transmit then receive, so the settings
  // stand on the odd ones. They are shortened to fit the narrow name column.
  EXPECT_TRUE(lines.at(7).starts_with("  IF 21.4 5k     RX")) << lines.at(7);
  EXPECT_TRUE(lines.at(9).starts_with("  HighBand       RX")) << lines.at(9);
  EXPECT_TRUE(lines.at(11).starts_with("  IF 10.7 6.25k  RX")) << lines.at(11);

  // Standard input has no file to name.
  const std::string piped = (dir_ / "piped.txt").string();
  // No input is handed to this run, so the sheet is that of an empty plan. Its second line stays
  // empty where a named file has its FILE line, which keeps the lines after it in place.
  const ProgramEnd from_pipe = run_program({"plan", "-", "--format", "sheet", "-o", piped});
  ASSERT_EQ(from_pipe.status, 0) << from_pipe.err;
  lines = lines_of(read_text_file(piped));
  EXPECT_TRUE(lines.at(0).starts_with("VARN CHANNEL PLAN  standard input ")) << lines.at(0);
  EXPECT_EQ(lines.at(1), "");
  EXPECT_EQ(lines.at(2), "no channel charted");
}

// Channels over the three modes, on and off their rasters, with and without IF and
// step, some of them with warnings.
struct Entries {
  // Kept as the text that is typed, so that plan and chart get the same characters. An empty
  // string leaves the entry out; an empty rx makes a simplex channel.
  std::string tx, rx, if_mhz, step;
};

// The fixed seed gives the same channels on every run with a given standard library. Settings are
// picked by index and not at random, so each combination is sure to come up.
std::vector<Entries> many_channels(std::size_t count) {
  std::mt19937 random(20261224);
  std::vector<Entries> out;
  // The step goes by i % 5 and the IF by (i / 5) % 5, so 25 channels in a row meet all 25 pairs.
  // The "0" entries ask for zero outright, which differs from leaving the value out.
  const char* steps[] = {"", "5", "6.25", "12.5", "0"};
  const char* ifs[] = {"", "10.7", "21.4", "0", "45"};
  for (std::size_t i = 0; i < count; ++i) {
    std::uniform_int_distribution<int> channel(0, 8000);
    const int k = channel(random);
    Entries e;
    switch (i % 4) {
      case 0:  // HighBand, 12.5 kHz raster and a few off it
        // One in seven of these is moved 3 kHz away from its raster, so that asked and achieved
        // frequencies differ.
        e.tx = std::to_string(400 + k * 0.0125 + (i % 7 == 0 ? 0.003 : 0));
        e.rx = std::to_string(405 + k * 0.0125);
        break;
      case 1:
        e.tx = std::to_string(136 + k * 0.005);
        e.rx = i % 3 == 0 ? "" : std::to_string(140 + k * 0.005);
        break;
      case 2:
        e.tx = std::to_string(150 + k * 0.00625);
        e.rx = std::to_string(155 + k * 0.00625);
        e.step = "6.25";
        break;
      default:
        e.tx = std::to_string(30 + k * 0.02);
        e.rx = std::to_string(i % 5 == 0 ? 5.0 : 35 + k * 0.02);  // some below the IF
        break;
    }
    // Only fills a step the switch left empty, so the 6.25 kHz channels keep theirs.
    if (e.step.empty()) e.step = steps[i % 5];
    e.if_mhz = ifs[(i / 5) % 5];
    // Must come after the two lines above, which would otherwise fill these again: the HighBand
    // rows are to go in without IF or step.
    if (i % 4 == 0) e.step = e.if_mhz = "";
    out.push_back(e);
  }
  return out;
}

// Leaves out the options for empty entries instead of passing empty values, so that chart applies
// its own defaults just as plan does for an empty cell.
std::vector<std::string> chart_args(const Entries& e) {
  std::vector<std::string> args{"chart", e.tx};
  if (!e.rx.empty()) args.push_back(e.rx);
  if (!e.if_mhz.empty()) args.insert(args.end(), {"--if", e.if_mhz});
  if (!e.step.empty()) args.insert(args.end(), {"--step", e.step});
  args.insert(args.end(), {"--format", "json"});
  return args;
}

// The name is quoted because it holds a comma. It counts from 0 while locations count from 1, so
// "ch 8, test" is location 9.
std::string plain_plan(const std::vector<Entries>& channels) {
  std::string text = "tx_mhz,rx_mhz,if_mhz,step_khz,name\n";
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const Entries& e = channels[i];
    text += e.tx + "," + e.rx + "," + e.if_mhz + "," + e.step + ",\"ch " + std::to_string(i) +
            ", test\"\n";
  }
  return text;
}

// Chart serves as the reference: each row, less what only a plan knows, must equal the chart of
// the same entries made by a run of its own.
TEST_F(PlanRun, EveryRowEqualsTheChartOfTheSameEntries) {
  const std::vector<Entries> channels = many_channels(300);
  const ProgramEnd run =
      run_program({"plan", file("many.csv", plain_plan(channels)), "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json plan = json::parse(run.out);
  ASSERT_EQ(plan["channels"].size(), channels.size());
  std::size_t with_warnings = 0;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    // A copy, because the keys that a chart does not have are taken out of it before the
    // comparison.
    json row = plan["channels"][i];
    EXPECT_EQ(row["location"], i + 1);
    EXPECT_EQ(row["name"], "ch " + std::to_string(i) + ", test");
    row.erase("location");
    row.erase("name");
    // A row that gives no step has the plan's by its rule (the raster of its
    // frequencies), which the chart is then given; where each came from differs.
    Entries entries = channels[i];
    const json step_from = row["step_from"];
    if (entries.step.empty() && step_from == "raster") entries.step = row["step_khz"];
    // A row without a step has no origin to check. Otherwise an empty cell must lead to the raster
    // or the default, a "0" to the default, and any other value to the column itself.
    if (!row["step_khz"].is_null()) {
      EXPECT_EQ(step_from, channels[i].step.empty()
                               ? (step_from == "raster" ? "raster" : "default")
                               : (channels[i].step == "0" ? "default" : "step_khz"))
          << "row " << i + 1;
    }
    row.erase("step_from");
    const ProgramEnd chart = run_program(chart_args(entries));
    ASSERT_EQ(chart.status, 0) << chart.err;
    json charted = json::parse(chart.out);
    charted.erase("step_from");
    // Objects of ordered_json compare their keys in order too, so a row must also list its fields
    // in the same order as the chart.
    EXPECT_EQ(row, charted) << "row " << i + 1;
    if (!row["warnings"].empty()) ++with_warnings;
  }
  // Guards the test data: if many_channels changed so that hardly any warning arose, the
  // comparison above would pass without testing them.
  EXPECT_GT(with_warnings, 10U) << "the channels no longer bring warnings along";
}

// Two plain decimals ("146340", "-10700.0001") compared by value, exactly.
int compare_decimals(const std::string& a, const std::string& b) {
  const bool a_negative = a.starts_with('-');
  const bool b_negative = b.starts_with('-');
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  auto split = [](std::string s) {
    if (s.starts_with('-')) s.erase(0, 1);
    const std::size_t point = s.find('.');
    std::string whole = s.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : s.substr(point + 1);
    return std::pair{whole, fraction};
  };
  auto [aw, af] = split(a);
  auto [bw, bf] = split(b);
  // With equal widths, comparing text is comparing numbers: 9.5 against 10 becomes ...09 against
  // ...10, where the plain strings would put "9.5" higher.
  aw.insert(0, 40 - aw.size(), '0');
  bw.insert(0, 40 - bw.size(), '0');
  af.append(40 - af.size(), '0');
  bf.append(40 - bf.size(), '0');
  const int magnitude = (aw + af).compare(bw + bf);
  const int sign = magnitude < 0 ? -1 : (magnitude > 0 ? 1 : 0);
  // Among two negatives the larger magnitude is the lower value, so the sign turns round.
  return a_negative ? -sign : sign;
}

// Whether a side's synthesizer frequency counts for the lowest and highest: not where
// the links cannot give it (negative, saturated).
bool counted(const json& channel, const std::string& side) {
  // Only warnings of the asked side matter: a channel with a negative receive frequency still
  // counts for the transmit extremes.
  for (const json& warning : channel["warnings"]) {
    if (warning["side"] == side &&
        (warning["code"] == "negative" || warning["code"] == "saturated")) {
      return false;
    }
  }
  return true;
}

TEST_F(PlanRun, SummaryMatchesAScanOfTheChannels) {
  std::vector<Entries> channels = many_channels(200);
  channels.push_back(channels[8]);  // a tie for whatever channel 9 is
  // Copies get a location and a name of their own, so if one of these holds an extreme, the
  // summary has to list both rows and not just the first.
  channels.push_back(channels[1]);
  // Sides whose links cannot give the frequency, lowest and highest of all: left out.
  channels.push_back({"150", "0.5", "", ""});     // receive negative
  channels.push_back({"899.341", "", "", ""});    // both sides saturated
  channels.push_back({"150", "0.0001", "", ""});  // receive negative, lower still
  // The bands are narrow enough to bring band warnings, which the counts below need. Without
  // --strict they leave the status at 0.
  const ProgramEnd run = run_program({"plan", file("many.csv", plain_plan(channels)), "--format",
                                      "json", "--tx-band", "100:420", "--rx-band", "30:500"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json plan = json::parse(run.out);
  std::map<std::string, int> counts;
  for (const char* side : {"transmit", "receive"}) {
    std::string lowest, highest;
    for (const json& channel : plan["channels"]) {
      if (!counted(channel, side)) continue;
      const std::string synth = channel[side]["synth_khz"];
      if (lowest.empty() || compare_decimals(synth, lowest) < 0) lowest = synth;
      if (highest.empty() || compare_decimals(synth, highest) > 0) highest = synth;
    }
    for (const auto& [which, value] :
         {std::pair{"lowest", lowest}, std::pair{"highest", highest}}) {
      const json& extreme = plan["summary"][side][which];
      // Compared as text: the summary must repeat the digits exactly as the channel rows print
      // them.
      EXPECT_EQ(extreme["synth_khz"], value) << side << " " << which;
      std::vector<int> expected;
      for (const json& channel : plan["channels"]) {
        if (counted(channel, side) && channel[side]["synth_khz"] == value) {
          expected.push_back(channel["location"]);
        }
      }
      std::vector<int> listed;
      for (const json& channel : extreme["channels"]) listed.push_back(channel["location"]);
      // Vectors compare in order, so channels that tie must be listed in plan order.
      EXPECT_EQ(listed, expected) << side << " " << which;
    }
  }
  for (const json& channel : plan["channels"]) {
    // Counts warnings and not channels: one channel with the same code on both sides adds two.
    for (const json& warning : channel["warnings"]) ++counts[warning["code"]];
  }
  EXPECT_GT(counts["band"], 0);
  EXPECT_GT(counts["negative"], 0);
  EXPECT_GT(counts["saturated"], 0);
  // Starts as an object because a default json value is null, which would not equal an empty
  // object. The map hands over its codes sorted, and ordered_json compares key order, so the
  // summary must list them alphabetically.
  json expected_counts = json::object();
  for (const auto& [code, count] : counts) expected_counts[code] = count;
  EXPECT_EQ(plan["summary"]["warnings"], expected_counts);
}

TEST_F(PlanRun, SheetPagesAndMarksFollowTheChart) {
  const std::vector<Entries> channels = many_channels(90);
  const std::string plan = file("many.csv", plain_plan(channels));
  const ProgramEnd sheet = run_program({"plan", plan, "--format", "sheet"});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  const json charts = json::parse(run_program({"plan", plan, "--format", "json"}).out)["channels"];
  const std::vector<std::string> lines = lines_of(sheet.out);
  // Each page is filled up to 66 lines, the last one too, so the page headings fall on multiples
  // of 66.
  ASSERT_EQ(lines.size() % 66, 0U);
  std::size_t tx_lines = 0;
  std::vector<std::string> sheet_mhz;  // each side's frequency asked, as its cell shows it
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80U) << "line " << i + 1;
    EXPECT_EQ(lines[i].starts_with("VARN CHANNEL PLAN"), i % 66 == 0) << "line " << i + 1;
    // The length check must come first: substr throws when it starts beyond the end of a short
    // line. Lines without a side mark, such as headings, are passed over.
    if (lines[i].size() < 65 || (lines[i].substr(17, 2) != "TX" && lines[i].substr(17, 2) != "RX"))
      continue;
    const bool transmit = lines[i].substr(17, 2) == "TX";
    // A transmit line moves on to the next channel, and a receive line belongs to the channel just
    // begun, hence the - 1. This relies on TX standing above RX for each channel.
    const json& channel = charts.at(transmit ? tx_lines++ : tx_lines - 1);
    std::string mhz = lines[i].substr(20, 11);
    mhz.erase(0, mhz.find_first_not_of(' '));
    sheet_mhz.push_back(mhz);
    std::vector<std::string> marked;
    for (std::size_t k = 0; k < 10; ++k) {
      // The ten N cells are two columns apart from column 32, highest first: k = 0 is N9 and k =
      // 9, at column 50, is N0. The six A cells follow the same way from column 53, A5 to A0,
      // which is also the order the JSON lists them in.
      if (lines[i][32 + 2 * k] == 'X') marked.push_back("N" + std::to_string(9 - k));
    }
    for (std::size_t k = 0; k < 6; ++k) {
      if (lines[i][53 + 2 * k] == 'X') marked.push_back("A" + std::to_string(5 - k));
    }
    EXPECT_EQ(json(marked), channel[transmit ? "transmit" : "receive"]["open"]) << lines[i];
  }
  // Shows that the loop met a transmit line for every channel; otherwise a change of layout could
  // skip the checks unnoticed.
  EXPECT_EQ(tx_lines, channels.size());
  // The same as the text's side lines, a simplex channel's receive side too.
  std::vector<std::string> text_mhz;
  for (const std::string& line : lines_of(run_program({"plan", plan, "--format", "text"}).out)) {
    // In the text table the side mark stands at column 32, and the first word after it is the
    // frequency.
    if (line.size() < 40 || (line.substr(32, 3) != "TX " && line.substr(32, 3) != "RX ")) continue;
    std::istringstream words(line.substr(35));
    words >> text_mhz.emplace_back();
  }
  EXPECT_EQ(sheet_mhz, text_mhz);
}

TEST_F(PlanRun, TextFitsEightyColumns) {
  // The lowest receive frequency many_channels makes is 5 MHz, so none lies in a band of 1 to 2
  // MHz and the width is tested with warnings present.
  const ProgramEnd run =
      run_program({"plan", file("many.csv", plain_plan(many_channels(100))), "--rx-band", "1:2"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : lines_of(run.out)) EXPECT_LE(line.size(), 80U) << line;

  // Frequencies of hundreds of digits, in the table, the warnings and the summary: a
  // table value is cut with its mark, the others wrapped.
  const std::string extremes = file("extremes.csv",
                                    "tx_mhz,rx_mhz,if_mhz,step_khz,name\n"
                                    "1E-300,,,,tiny\n"
                                    "1638,-1E-300,,,\n"
                                    "146.52,1E-300,1E-300,,\n"
                                    "146.52,,,,\n");
  for (const char* format : {"text", "sheet"}) {
    const ProgramEnd extreme = run_program({"plan", extremes, "--format", format});
    ASSERT_EQ(extreme.status, 0) << extreme.err;
    for (const std::string& line : lines_of(extreme.out)) {
      EXPECT_LE(line.size(), 80U) << format << ": " << line;
    }
  }
  const ProgramEnd text = run_program({"plan", extremes});
  // A frequency this small comes to no step at all, so all the N and A bits are zero. The '~'
  // takes the last place of the column and shows that digits were cut.
  EXPECT_NE(text.out.find("    1 tiny             Step5k   TX 0.000000000000000~  0000000000 "
                          "000000\n"),
            std::string::npos)
      << text.out;
}

TEST_F(PlanRun, OutputFileIsReplacedWholeAndThePrinterGetsTheSheet) {
  const std::string plan = file("radio.csv", chirp_plan);
  const std::string out = file("plan.json", "old");
  // An unusual mode, so the check below can tell whether the replaced file keeps the permissions
  // of the old one.
  chmod(out.c_str(), 0640);
  const std::string printer = (dir_ / "printer.txt").string();
  // VARN_PRINTER names a plain file here, which stands in for the device. The file asked for gets
  // JSON while the printer gets the sheet, whatever --format says.
  const ProgramEnd run = run_program({"plan", plan, "--format", "json", "-o", out, "--print"},
                                     {.env = {{"VARN_PRINTER", printer}}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(json::parse(read_text_file(out))["channels"].size(), 5U);
  struct stat info {};
  ASSERT_EQ(stat(out.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640U);
  // The printer gets the sheet, with the printer's line ends.
  std::string sheet = run_program({"plan", plan, "--format", "sheet"}).out;
  std::string printed = read_text_file(printer);
  // Carriage returns are taken out so that the rest can be compared with the sheet from standard
  // output.
  printed.erase(std::remove(printed.begin(), printed.end(), '\r'), printed.end());
  EXPECT_EQ(printed, sheet);
  EXPECT_EQ(entries(), (std::vector<std::string>{"plan.json", "printer.txt", "radio.csv"}));
}

// A sheet for the file and the printer at once is made once for both: the same sheet
// in each, and the file left as it was when the printer fails.
TEST_F(PlanRun, TheSheetOfTheFileIsThePrintersAndWaitsForIt) {
  const std::string plan = file("radio.csv", chirp_plan);
  const std::string out = file("plan.txt", "old");
  const std::string sheet = run_program({"plan", plan, "--format", "sheet"}).out;
  const std::string printer = (dir_ / "printer.txt").string();
  const ProgramEnd run = run_program({"plan", plan, "--format", "sheet", "-o", out, "--print"},
                                     {.env = {{"VARN_PRINTER", printer}}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read_text_file(out), sheet);
  std::string printed = read_text_file(printer);
  printed.erase(std::remove(printed.begin(), printed.end(), '\r'), printed.end());
  EXPECT_EQ(printed, sheet);

  const std::string kept = file("kept.txt", "old");
  // The printer's path lies in a directory that does not exist, so opening it fails while the
  // output file could have been written.
  const ProgramEnd no_printer =
      run_program({"plan", plan, "--format", "sheet", "-o", kept, "--print"},
                  {.env = {{"VARN_PRINTER", (dir_ / "none" / "printer").string()}}});
  EXPECT_EQ(no_printer.status, 1);
  EXPECT_EQ(read_text_file(kept), "old") << "the file is not replaced when the printer fails";
}

TEST_F(PlanRun, AFailingOutputIsReported) {
  const std::string plan = file("p.csv", "tx_mhz\n146.52\n");
  // Writes to /dev/full fail with "no space left", which shows that the program notices a failed
  // write and does not end with status 0.
  const ProgramEnd full = run_program({"plan", plan}, {.out = Output::path("/dev/full")});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "varn: standard output: No space left on device\n");
  const ProgramEnd no_dir = run_program({"plan", plan, "-o", (dir_ / "none" / "out.txt").string()});
  EXPECT_EQ(no_dir.status, 1);
  EXPECT_TRUE(no_dir.err.starts_with("varn: " + (dir_ / "none" / "out.txt").string() + ": "))
      << no_dir.err;
  const ProgramEnd no_printer = run_program(
      {"plan", plan, "--print"}, {.env = {{"VARN_PRINTER", (dir_ / "none" / "printer").string()}}});
  EXPECT_EQ(no_printer.status, 1);
  // As the dialogue reports it: the message, which printer, and why.
  EXPECT_EQ(no_printer.err, "varn: Device unavailable: printer " +
                                (dir_ / "none" / "printer").string() +
                                ": No such file or directory (VARN_PRINTER chooses the printer)\n");
  EXPECT_EQ(no_printer.out, "") << "the output is not written when the printer fails";
}

}  // namespace
}  // namespace varn
