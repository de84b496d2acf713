// --board through the built program: each bad board file refused with one line that
// names it and the place, boards found by name in the XDG folders, `varn boards`, the
// outputs with a board, and a sample of every raster against the subcommands without
// --board (the whole rasters are walked in-process by the channel tests).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

using json = nlohmann::ordered_json;
using Args = std::vector<std::string>;

// One good mode, to be broken one key at a time.
const std::string good_mode =
    R"({"name": "M", "reference_khz": 12.5, "modulus": 64, "n": {"bits": 10},)"
    R"( "a": {"bits": 6}, "receive": {"if": "low", "if_mhz": 21.4}})";

std::string board_with(const std::string& modes) {
  return R"({"board": "bad", "modes": [)" + modes + "]}";
}

// Each fault of a board file: status 2, nothing on standard output, and one line on
// standard error naming the file, the place (modes counted from 0) and what is wrong.
TEST(BoardRun, EveryBadBoardFileIsRefusedAtItsPlace) {
  // One broken file: the whole text to write, and the message wanted after the file's name. The
  // loop below adds the "varn: FILE: " lead and the closing newline, so neither belongs in
  // `error`.
  struct Case {
    std::string text;
    const char* error;  // after "varn: FILE: "
  };
  // The text `"bits": 10` is itself 10 characters long, hence the + 10 that skips it. The first
  // match is the N field's, because "n" comes before "a" in good_mode; the A field keeps its 6
  // bits.
  const std::string bits_40 = good_mode.substr(0, good_mode.find(R"("bits": 10)")) +
                              R"("bits": 40)" +
                              good_mode.substr(good_mode.find(R"("bits": 10)") + 10);
  // Only the first match is changed, and on a copy, so good_mode stays whole for the next case.
  // `from` must occur in the text: otherwise find gives npos and std::string::replace throws
  // std::out_of_range, which fails the test instead of letting an unbroken mode through.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Some places and limits are worth tracing. The cut-off text has 27 characters, so the parser
  // stops at column 28. The A links "A9" and "N0" clash at links[1] although the N field lists no
  // names, because its ten unnamed links already count as N9 to N0. 0.0000000001 has ten digits
  // after the point, one more than the nine allowed. The 40-bit mode stands second, behind a good
  // one, to show that the index in the message follows the mode at fault.
  const Case cases[] = {
      {R"({"board": "bad", "modes": [)",
       "not JSON: line 1, column 28: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {R"({"board": "bad"})", "modes: missing"},
      {board_with(replaced(good_mode, R"("n": {"bits": 10},)", "")), "modes[0].n: missing"},
      {board_with(replaced(good_mode, R"("name": "M",)", R"("name": "M", "colour": "red",)")),
       "modes[0].colour: not a key of a board file"},
      {board_with(replaced(good_mode, R"("name": "M",)", R"("name": "M", "name": "N",)")),
       "modes[0].name: given twice"},
      {board_with(replaced(good_mode, R"("bits": 10)", R"("bits": "10")")),
       "modes[0].n.bits: a text where a number belongs"},
      {board_with(replaced(good_mode, R"("reference_khz": 12.5)", R"("reference_khz": "12.5")")),
       "modes[0].reference_khz: a text where a number belongs"},
      {board_with(good_mode + ", " + replaced(bits_40, R"("name": "M")", R"("name": "M2")")),
       "modes[1].n.bits: 40 is not 1 to 32"},
      {board_with(replaced(good_mode, R"("bits": 10})", R"("bits": 0})")),
       "modes[0].n.bits: 0 is not 1 to 32"},
      {board_with(replaced(good_mode, R"("bits": 10})", R"("bits": 10, "code": "bcd"})")),
       "modes[0].n.bits: 10 is not a multiple of 4, as BCD needs"},
      {board_with(replaced(good_mode, R"("bits": 10})", R"("bits": 10, "invert": "0001"})")),
       "modes[0].n.invert: '0001' has 4 digits for 10 bits"},
      {board_with(replaced(good_mode, R"("bits": 10})", R"("bits": 10, "invert": "000000000x"})")),
       "modes[0].n.invert: '000000000x' is not digits 0 and 1"},
      {board_with(replaced(good_mode, R"("bits": 10})", R"("bits": 10, "links": ["P", "Q"]})")),
       "modes[0].n.links: 2 names for 10 bits"},
      {board_with(replaced(good_mode, R"("a": {"bits": 6})",
                           R"("a": {"bits": 2, "links": ["A9", "N0"]})")),
       "modes[0].a.links[1]: 'N0' is named twice"},
      {board_with(replaced(good_mode, R"("modulus": 64)", R"("modulus": 1)")),
       "modes[0].modulus: 1 is not 0 (one counter) or 2 to 65536 (P of P/P+1)"},
      {board_with(replaced(good_mode, R"("modulus": 64,)", "")),
       "modes[0].a: an A field needs a modulus"},
      {board_with(replaced(good_mode, R"("reference_khz": 12.5)", R"("reference_khz": 0)")),
       "modes[0].reference_khz: 0 is not above 0"},
      {board_with(replaced(good_mode, R"("reference_khz": 12.5)", R"("reference_khz": -5)")),
       "modes[0].reference_khz: -5 is not above 0"},
      {board_with(
           replaced(good_mode, R"("receive":)", R"("transmit": {"multiplier": 0}, "receive":)")),
       "modes[0].transmit.multiplier: 0 is not above 0"},
      {board_with(replaced(good_mode, R"("if": "low")", R"("if": "lo")")),
       "modes[0].receive.if: 'lo' is not \"low\" or \"high\" or \"none\""},
      {board_with(
           replaced(good_mode, R"("reference_khz": 12.5)", R"("reference_khz": 0.0000000001)")),
       "modes[0].reference_khz: 0.0000000001 is beyond 9 digits before or after the point"},
  };
  ScratchDir scratch("varn-board-run");
  int i = 0;
  for (const Case& c : cases) {
    // Each case gets a file name of its own, so the name in the message has to be that of the file
    // just given.
    const std::string file = scratch.write("bad" + std::to_string(i++) + ".json", c.text);
    const ProgramEnd end = run_program({"chart", "450", "--board", file});
    EXPECT_EQ(end.status, 2) << c.text;
    EXPECT_EQ(end.out, "") << c.text;
    // The whole of standard error is compared, which also rules out a "Try 'varn chart --help'"
    // line: a fault inside a board file is not reported as a usage error.
    EXPECT_EQ(end.err, "varn: " + file + ": " + c.error + "\n") << c.text;
  }
  // The input holds a good row, so an empty standard output shows that nothing is answered for it
  // when the board cannot be opened.
  const ProgramEnd missing = run_program({"plan", "--board", (scratch / "none.json").string()},
                                         {.in = Input::bytes("tx_mhz\n450\n")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "varn: " + (scratch / "none.json").string() + ": No such file or directory\n");
}

// By name: the user's folder, then the data folders, then the built-in boards; the
// first found is used, and names itself after its file.
TEST(BoardRun, ANameIsFoundInTheUsersFolderFirstThenTheDataFoldersThenBuiltIn) {
  ScratchDir scratch("vb");  // short, so that every line of the list keeps its path
  const std::string config = (scratch / "config").string();
  const std::string data = (scratch / "data").string();
  const std::string doubler = std::string(VARN_SOURCE_DIR) + "/boards/high-side-doubler.json";
  const std::string bcd = std::string(VARN_SOURCE_DIR) + "/boards/bcd-diodes.json";
  // Boards are looked for in varn/boards below each XDG folder. The directories have to exist
  // before the copies, as copy_file does not create them. The copies keep their file names because
  // a board found by name must carry that same name.
  std::filesystem::create_directories(scratch / "config/varn/boards");
  std::filesystem::create_directories(scratch / "data/varn/boards");
  std::filesystem::copy_file(bcd, scratch / "data/varn/boards/bcd-diodes.json");
  std::filesystem::copy_file(doubler, scratch / "data/varn/boards/high-side-doubler.json");
  // The user's own default: the built-in one renamed, so that it can be told apart.
  std::string own = read_text_file(std::string(VARN_SOURCE_DIR) + "/boards/default.json");
  // "The dialogue's own" is 18 characters, so the description then begins "My own three modes", as
  // the list below expects. If the description in default.json changes its opening words, find
  // gives npos and replace throws.
  own.replace(own.find("The dialogue's own"), 18, "My own");
  scratch.write("config/varn/boards/default.json", own);
  // The mode in this file is good; only the board's name, "other", disagrees with the file name,
  // mine.json. The file can thus be found by name but not used.
  scratch.write("config/varn/boards/mine.json",
                R"({"board": "other", "modes": [)" + good_mode + "]}");
  const Launch launch{.env = {{"XDG_CONFIG_HOME", config}, {"XDG_DATA_DIRS", data}}};

  // The list goes folder by folder in search order, and by name within each folder. One unusable
  // board does not fail the command: its error takes the place of its description and the status
  // stays 0. The built-in default is still listed, marked as hidden by the user's file of the same
  // name.
  const ProgramEnd list = run_program({"boards"}, launch);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "default            " + config +
                "/varn/boards/default.json\n"
                "    My own three modes: 10 N links and 6 A links, prescaler 64 or 40\n"
                "mine               " +
                config +
                "/varn/boards/mine.json\n"
                "    (cannot be used: " +
                config +
                "/varn/boards/mine.json: board: 'other'\n"
                "    is not the name the file is found by, 'mine')\n"
                "bcd-diodes         " +
                data +
                "/varn/boards/bcd-diodes.json\n"
                "    VHF: one counter set in four BCD digits of diodes (a diode left out stands\n"
                "    for 1), ranged from 140 MHz on transmit and from 130 MHz on the receiver's\n"
                "    LO; 5 kHz steps; receive IF 10.7 MHz below\n"
                "high-side-doubler  " +
                data +
                "/varn/boards/high-side-doubler.json\n"
                "    VHF: one 16-bit counter programmed with N - 2 on a 2.5 kHz reference; the\n"
                "    transmitter doubles its synthesizer, the receiver's LO runs 10.7 MHz above\n"
                "    the channel (high-side injection)\n"
                "default            built in\n"
                "    (not used: a board of this name is found before it)\n");

  const ProgramEnd chart = run_program({"chart", "146.52", "--board", "bcd-diodes"}, launch);
  EXPECT_EQ(chart.status, 0) << chart.err;
  EXPECT_TRUE(chart.out.starts_with("board bcd-diodes, mode VHF")) << chart.out;
  // The fault that `boards` merely lists ends a chart with status 2, and here it comes as one
  // unwrapped line.
  const ProgramEnd mine = run_program({"chart", "146.52", "--board", "mine"}, launch);
  EXPECT_EQ(mine.status, 2);
  EXPECT_EQ(mine.err, "varn: " + config +
                          "/varn/boards/mine.json: board: 'other' is not the name the file "
                          "is found by, 'mine'\n");
  // A name found nowhere is a fault of the argument, so unlike a bad file it names the option and
  // ends with the usage hint. The message gives the folders in the order they were searched.
  const ProgramEnd none = run_program({"chart", "146.52", "--board", "nowhere"}, launch);
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "varn: chart: --board: no board 'nowhere' in " + config + "/varn/boards, " +
                          data +
                          "/varn/boards, nor built in (varn boards lists them)\n"
                          "Try 'varn chart --help' for more information.\n");

  // `show` prints the file as it is; the built-in default when no folder has one.
  const ProgramEnd shown = run_program({"boards", "show", "high-side-doubler"}, launch);
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, read_text_file(doubler));
  // Run without `launch` on purpose: with it, the name would lead to the user's renamed default
  // before the built-in one.
  const ProgramEnd built_in = run_program({"boards", "show", "default"});
  EXPECT_EQ(built_in.out, read_text_file(std::string(VARN_SOURCE_DIR) + "/boards/default.json"));
}

// The outputs with a board: the JSON's board and counts, a null A without an A field,
// decode in the board's names, check naming the board's links, a channel no mode
// takes, and a plan with a row no mode takes.
TEST(BoardRun, OutputsOnABoard) {
  const std::string bcd = std::string(VARN_SOURCE_DIR) + "/boards/bcd-diodes.json";
  const ProgramEnd chart = run_program({"chart", "146.52", "--board", bcd, "--format", "json"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  // `json` is the ordered variant of the library's type, which keeps keys as they were written, so
  // the two key lists below check the order of the output as well as its content.
  const json object = json::parse(chart.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"board", "mode", "tx_mhz", "rx_mhz", "if_mhz", "step_khz",
                                      "step_from", "transmit", "receive", "warnings"}));
  EXPECT_EQ(object["board"], "bcd-diodes");
  EXPECT_EQ(object["mode"], "VHF");
  EXPECT_EQ(object["if_mhz"], "10.7");
  std::vector<std::string> side_keys;
  for (const auto& [key, value] : object["transmit"].items()) side_keys.push_back(key);
  EXPECT_EQ(side_keys, (std::vector<std::string>{"synth_khz", "count", "n", "a", "n_bits", "a_bits",
                                                 "open", "report_open", "achieved_mhz"}));
  // 146.52 MHz lies 6520 kHz above the 140 MHz where transmit starts, and 6520 / 5 kHz is 1304. In
  // n_bits each decimal digit takes four bits: 0001 0011 0000 0100 for 1, 3, 0, 4. The board has a
  // single counter, so there is no A value and both A keys are null.
  EXPECT_EQ(object["transmit"]["count"], 1304);
  EXPECT_TRUE(object["transmit"]["a"].is_null());
  EXPECT_TRUE(object["transmit"]["a_bits"].is_null());
  EXPECT_EQ(object["transmit"]["n_bits"], "0001001100000100");

  // These open links are the digits of 1304: M1 is 1, C2 and C1 make 3, U4 is 4, which leads back
  // to 146.52 MHz. The list also shows that a small letter and spaces between the names are
  // accepted.
  const ProgramEnd decode =
      run_program({"decode", "--board", bcd, "--tx", "m1 C2 C1 U4", "--format", "json"});
  ASSERT_EQ(decode.status, 0) << decode.err;
  EXPECT_EQ(json::parse(decode.out)["transmit"]["achieved_mhz"], "146.52");
  // Open links add up within a digit, so M8 and M2 make 10, a value four bits can hold but a
  // decimal digit cannot.
  const ProgramEnd bad_digit = run_program({"decode", "--board", bcd, "--tx", "M8,M2"});
  EXPECT_EQ(bad_digit.status, 2);
  EXPECT_EQ(bad_digit.err,
            "varn: decode: --tx: the links M8..M1 stand for 10, which is no BCD digit (0 to 9)\n"
            "Try 'varn decode --help' for more information.\n");

  // U8 is open where the channel needs U4, so the board counts 1308 instead of 1304. Only the
  // transmit side is given, so the status of 1 comes from that side.
  const ProgramEnd check =
      run_program({"check", "146.52", "--board", bcd, "--tx", "M1,C2,C1,U8", "--format", "json"});
  EXPECT_EQ(check.status, 1);
  const json checked = json::parse(check.out)["check"]["transmit"];
  EXPECT_EQ(checked["to_open"], json::array({"U4"}));
  EXPECT_EQ(checked["to_close"], json::array({"U8"}));
  EXPECT_EQ(checked["board_gives_mhz"], "146.54");  // 1308 x 5 kHz above 140 MHz

  // 450 MHz would need a count of 310000 / 5 = 62000, and four BCD digits end at 9999.
  const ProgramEnd no_mode = run_program({"chart", "450", "--board", bcd});
  EXPECT_EQ(no_mode.status, 2);
  EXPECT_EQ(no_mode.err,
            "varn: chart: no mode of board bcd-diodes takes transmit 450 MHz at step 5 kHz\n");

  // The channel that ends a chart with status 2 does not stop a plan: the other row is still
  // charted and this one is reported under no_mode. With --strict its warning turns the status to
  // 1.
  const ProgramEnd plan =
      run_program({"plan", "--board", bcd, "--format", "json", "--strict"},
                  {.in = Input::bytes("tx_mhz,name\n146.52,simplex\n450,uhf\n")});
  EXPECT_EQ(plan.status, 1) << "no-mode is a warning" << plan.err;
  const json summary = json::parse(plan.out)["summary"];
  EXPECT_EQ(summary["charted"], 1);
  EXPECT_EQ(summary["no_mode"][0]["name"], "uhf");
  EXPECT_EQ(summary["no_mode"][0]["warnings"][0]["code"], "no-mode");
  const ProgramEnd csv = run_program({"plan", "--board", bcd, "--format", "csv"},
                                     {.in = Input::bytes("tx_mhz,name\n146.52,simplex\n")});
  EXPECT_TRUE(
      csv.out.starts_with("location,name,board,mode,tx_mhz,rx_mhz,if_mhz,step_khz,"
                          "step_from,tx_synth_khz,tx_count,tx_n,tx_a,"))
      << csv.out;
  // The row ends in an empty tx_a, the CSV form of the null above, and tx_n repeats tx_count
  // because there is one counter. The location 1 is filled in although the input has no such
  // column.
  EXPECT_NE(csv.out.find("\n1,simplex,bcd-diodes,VHF,146.52,146.52,10.7,5,raster,6520,1304,1304,,"),
            std::string::npos)
      << csv.out;
}

// ---- A sample of every raster: --board default against the subcommands without ---------

std::string mhz_text(std::int64_t hz) {
  // Whole-number arithmetic keeps the text exact, and the padding to six digits keeps the places
  // right: 5000 Hz becomes "0.005000". `hz` must not be negative, or the remainder would carry a
  // sign of its own after the point.
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(hz / 1000000),
                static_cast<long long>(hz % 1000000));
  return text;
}

TEST(BoardRun, TheDefaultBoardGivesTheDialoguesLinksOnASampleOfEveryRaster) {
  // first_hz and last_hz are both included and a whole number of steps apart. They are frequencies
  // of the synthesizer; offset_hz, the IF on receive and 0 on transmit, is added to get the
  // channel to ask for. `receive` says which side is sampled.
  struct Raster {
    const char* what;
    Args options;
    bool receive;
    std::int64_t first_hz, last_hz, step_hz, offset_hz;
  };
  // The upper ends on receive are the largest counts the links can set: 1023 x 64 + 63 = 65535
  // steps of 12.5 kHz make 819.1875 MHz, and 1023 x 40 + 39 = 40959 steps make 204.795 MHz at 5
  // kHz or 255.99375 MHz at 6.25 kHz. Transmit in the two lower modes stops one step below 200
  // MHz, where HighBand begins.
  const Raster rasters[] = {
      {"HighBand transmit", {}, false, 200'000'000, 819'187'500, 12'500, 0},
      {"HighBand receive", {}, true, 0, 819'187'500, 12'500, 21'400'000},
      {"Step5k transmit", {"--step", "5"}, false, 5'000, 199'995'000, 5'000, 0},
      {"Step5k receive, IF 21.4", {"--if", "21.4"}, true, 0, 204'795'000, 5'000, 21'400'000},
      {"Step5k receive, default IF", {}, true, 0, 204'795'000, 5'000, 10'700'000},
      {"Step6k25 transmit", {"--step", "6.25"}, false, 6'250, 199'993'750, 6'250, 0},
      {"Step6k25 receive, IF 21.4",
       {"--if", "21.4", "--step", "6.25"},
       true,
       0,
       255'993'750,
       6'250,
       21'400'000},
  };
  // At least 2, since the spacing below divides by samples - 1.
  constexpr int samples = 4;
  for (const Raster& r : rasters) {
    const std::int64_t channels = (r.last_hz - r.first_hz) / r.step_hz + 1;
    for (int i = 0; i < samples; ++i) {
      // The samples take in both ends of the raster. The division is done on the channel number,
      // before the step is multiplied in, so a rounded result is still a channel: HighBand
      // transmit has 49536 channels, and sample 1 is number 49535 x 1 / 3 = 16511, or 406.3875
      // MHz.
      const std::int64_t hz =
          r.first_hz + r.step_hz * ((channels - 1) * i / (samples - 1)) + r.offset_hz;
      // The other side stays on a channel of its own, in the same mode.
      const std::string other = r.step_hz == 12'500 ? "450" : "150";
      Args args{"chart"};
      // The first frequency on the command line is transmit and the second receive, so the sampled
      // one takes its place by side.
      if (r.receive) {
        args.insert(args.end(), {other, mhz_text(hz)});
      } else {
        args.insert(args.end(), {mhz_text(hz), other});
      }
      args.insert(args.end(), r.options.begin(), r.options.end());
      args.insert(args.end(), {"--format", "json"});
      Args on_board = args;
      // Copied once the arguments are complete, so that --board is the only difference between the
      // two runs.
      on_board.insert(on_board.end(), {"--board", "default"});
      const ProgramEnd plain = run_program(args);
      const ProgramEnd board = run_program(on_board);
      const std::string where = std::string(r.what) + " " + mhz_text(hz);
      // These stop the test at the first failed run, before its output is parsed as JSON.
      ASSERT_EQ(plain.status, 0) << where << plain.err;
      ASSERT_EQ(board.status, 0) << where << board.err;
      const json a = json::parse(plain.out);
      const json b = json::parse(board.out);
      EXPECT_EQ(b["mode"], a["mode"]) << where;
      for (const char* side : {"transmit", "receive"}) {
        // Both sides are compared, the fixed one too. `a` and `b` are const, and operator[] on a
        // const JSON object must not be given a missing key, so a key added here has to be in the
        // output with a board and without.
        for (const char* key : {"n", "a", "n_bits", "a_bits", "open", "achieved_mhz"})
          EXPECT_EQ(b[side][key], a[side][key]) << where << " " << side << " " << key;
      }
    }
  }
}

}  // namespace
}  // namespace varn
