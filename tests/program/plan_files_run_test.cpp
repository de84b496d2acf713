// varn plan of the files people really have, each made here byte for byte as the
// program that saves it writes it: CHIRP's export since 2023 (21 columns) and before (18),
// a CHIRP file a person edited (units), a spreadsheet's semicolons and decimal commas,
// its "Unicode text" (UTF-16, tabs), a list saved in Windows-1252. Each with its channels,
// their warnings, what standard error says and the exit status. Then CHIRP out again:
// the export read back gives the same links.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/formats/csv_records.hpp"
#include "tests/support/memory_file.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

using json = nlohmann::ordered_json;

// CHIRP writes its columns after Offset so for an FM channel without tones.
const std::string chirp21_header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
std::string chirp21(const std::string& lead, const std::string& tstep = "5.00",
                    const std::string& comment = "") {
  return lead + ",,88.5,88.5,023,NN,023,Tone->Tone,FM," + tstep + ",,50W," + comment + ",,,,\r\n";
}

const std::string chirp21_file =
    chirp21_header + "\"# note, with comma\",,,,,,,,,,,,,,,,,,,,\r\n" +
    chirp21("0,Rptr,146.940000,-,0.600000", "5.00", "\"# in Comment, not a comment\"") +
    chirp21("1,Simplex,146.520000,,0.600000") + chirp21("2,Empty,,,0.000000") +
    ",,,,,,,,,,,,,,,,,,,,\r\n" + chirp21("3,VHF 6k25,145.006250,,0.000000", "6.25") +
    chirp21("3,Again,146.550000,,0.000000") + chirp21("4,WX,162.550000,off,0.000000");

const std::string chirp18_header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
// As a person edits it: units after the numbers, as CHIRP takes them.
const std::string chirp18_file = chirp18_header +
                                 "1,Rptr,146.940 MHz,-,600 kHz,Tone,88.5,88.5,023,NN,FM,5.00,,"
                                 ",,,,\r\n"
                                 "2,Low,146520 kHz,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n"
                                 "3,Zero,0.000000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n";

// A spreadsheet saved as "CSV, semicolons": decimal commas, CR LF.
const std::string semicolon_file =
    "Location;Name;Frequency;Duplex;Offset;TStep\r\n"
    "1;\"Relais; Nord\";145,650000;-;0,600000;12,5\r\n"
    "2;Simplex;145,006250;;0;6,25\r\n"
    ";;;;;\r\n";

// "Unicode text": UTF-16 little endian with its mark, tabs between the cells.
std::string utf16le(std::string_view ascii_and_latin1) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii_and_latin1) {
    out += c;
    out += '\0';
  }
  return out;
}
const std::string utf16_file = utf16le(
    "tx_mhz\trx_mhz\tname\r\n"
    "146.52\t\tCaf\xE9\r\n"
    "446.00625\t\tUHF\r\n");

// Windows-1252, as older programs save names: é, ü and the euro sign.
const std::string latin1_file =
    "Location,Name,Frequency,Duplex,Offset\r\n"
    "1,Feuerwehr,146.520000,,0\r\n"
    "2,S\xFC"
    "d \x80,146.540000,,0\r\n"
    "3,Caf\xE9,146.560000,,0\r\n";

struct Channel {
  std::int64_t location;
  const char* name;
  const char* tx_mhz;
  const char* rx_mhz;
  std::vector<std::string> warnings;
  const char* step_from;  // nullptr at 200 MHz and above
};

struct FileCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> args;  // after the file
  int status;
  std::vector<Channel> channels;
  std::string err;  // standard error, with FILE for the file's path
};

std::vector<std::string> codes(const json& channel) {
  std::vector<std::string> out;
  for (const json& warning : channel["warnings"]) out.push_back(warning["code"]);
  return out;
}

std::string with_path(std::string text, const std::string& path) {
  for (std::size_t at; (at = text.find("FILE")) != std::string::npos;) text.replace(at, 4, path);
  return text;
}

TEST(PlanFilesRun, EveryFileAsItsProgramSavesIt) {
  const FileCase cases[] = {
      {"CHIRP since 2023",
       chirp21_file,
       {},
       0,
       {{0, "Rptr", "146.34", "146.94", {}, "TStep"},
        {1, "Simplex", "146.52", "146.52", {}, "TStep"},
        {3, "VHF 6k25", "145.00625", "145.00625", {"duplicate-location"}, "TStep"},
        {3, "Again", "146.55", "146.55", {"duplicate-location"}, "TStep"},
        {4, "WX", "no transmit", "162.55", {"receive-only"}, "TStep"}},
       "FILE:5: the Frequency is empty, and CHIRP leaves such a row out: the row is left out\n"},
      {"the same, strict: the row left out is a bad row",
       chirp21_file,
       {"--strict"},
       2,
       {},
       "FILE:5: the Frequency is empty, and CHIRP leaves such a row out: with --strict a bad "
       "row\n"},
      {"CHIRP before 2023, edited by hand",
       chirp18_file,
       {},
       0,
       {{1, "Rptr", "146.34", "146.94", {}, "TStep"}, {2, "Low", "146.52", "146.52", {}, "TStep"}},
       "FILE:4: the Frequency is '0.000000', and CHIRP leaves such a row out: the row is left "
       "out\n"},
      {"semicolons and decimal commas",
       semicolon_file,
       {},
       0,
       {{1, "Relais; Nord", "145.05", "145.65", {}, "raster"},
        {2, "Simplex", "145.00625", "145.00625", {}, "TStep"}},
       ""},
      {"UTF-16 with tabs",
       utf16_file,
       {},
       0,
       {{1, "Caf\xC3\xA9", "146.52", "146.52", {}, "raster"},
        {2, "UHF", "446.00625", "446.00625", {"off-raster", "off-raster"}, nullptr}},
       ""},
      {"Windows-1252",
       latin1_file,
       {},
       0,
       {{1, "Feuerwehr", "146.52", "146.52", {}, "raster"},
        {2,
         "S\xC3\xBC"
         "d \xE2\x82\xAC",
         "146.54",
         "146.54",
         {},
         "raster"},
        {3, "Caf\xC3\xA9", "146.56", "146.56", {}, "raster"}},
       "FILE:3: bytes that are not UTF-8, the first of them on this line, are read as "
       "Windows-1252 (Latin-1)\n"},
  };
  ScratchDir scratch("varn-plan-files");
  for (const FileCase& c : cases) {
    const std::string plan = scratch.write("plan.csv", c.bytes);
    std::vector<std::string> args{"plan", plan, "--format", "json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramEnd run = run_program(args);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err, with_path(c.err, plan)) << c.what;
    if (c.status != 0) {
      EXPECT_EQ(run.out, "") << c.what;
      continue;
    }
    const json channels = json::parse(run.out)["channels"];
    ASSERT_EQ(channels.size(), c.channels.size()) << c.what;
    for (std::size_t i = 0; i < channels.size(); ++i) {
      const Channel& e = c.channels[i];
      const json& got = channels[i];
      const std::string where = std::string(c.what) + ", channel " + std::to_string(i);
      EXPECT_EQ(got["location"], e.location) << where;
      EXPECT_EQ(got["name"], e.name) << where;
      EXPECT_EQ(got["tx_mhz"], e.tx_mhz) << where;
      EXPECT_EQ(got["rx_mhz"], e.rx_mhz) << where;
      EXPECT_EQ(codes(got), e.warnings) << where;
      EXPECT_EQ(got["step_from"], e.step_from == nullptr ? json() : json(e.step_from)) << where;
    }
  }
}

// Whatever the file's encoding, a name has the same UTF-8 bytes in every format.
TEST(PlanFilesRun, ANameHasTheSameBytesInEveryFormat) {
  ScratchDir scratch("varn-plan-files");
  for (const std::string& bytes : {latin1_file, utf16_file}) {
    const std::string plan = scratch.write("plan.csv", bytes);
    for (const char* format : {"text", "csv", "json", "sheet", "chirp"}) {
      const ProgramEnd run = run_program({"plan", plan, "--format", format});
      ASSERT_EQ(run.status, 0) << format << run.err;
      EXPECT_NE(run.out.find("Caf\xC3\xA9"), std::string::npos) << format;
      EXPECT_EQ(run.out.find("Caf\xE9"), std::string::npos) << format;
      EXPECT_EQ(run.out.find("\xEF\xBF\xBD"), std::string::npos) << format << ": U+FFFD";
    }
  }
}

std::vector<std::vector<std::string>> links_of(const json& plan) {
  std::vector<std::vector<std::string>> out;
  for (const json& channel : plan["channels"]) {
    for (const char* side : {"transmit", "receive"}) {
      std::vector<std::string> open;
      if (!channel[side].is_null()) {
        for (const json& link : channel[side]["open"]) open.push_back(link);
      }
      out.push_back(open);
    }
  }
  return out;
}

// A plan written as CHIRP writes its files, and that file planned again: the same links,
// nothing off the raster, for CHIRP gets the frequencies the links give.
TEST(PlanFilesRun, ChirpOutAndInAgainGivesTheSameLinks) {
  ScratchDir scratch("varn-plan-files");
  // A 5 kHz row typed off the raster: the export says what the links give instead.
  const std::string input = chirp21_file + chirp21("9,Off raster,146.522500,+,0.600000") +
                            chirp21("10,Split,446.000000,split,441.000000") +
                            chirp21("11,UHF,446.006250,-,5.000000");
  const std::string plan = scratch.write("radio.csv", input);
  const ProgramEnd out = run_program({"plan", plan, "--if", "21.4", "--format", "chirp"});
  ASSERT_EQ(out.status, 0) << out.err;
  // The file has no room for warnings: standard error has them, with their lines.
  EXPECT_NE(out.err.find(plan + ":10: off-raster, receive: the links give 146.52 MHz"),
            std::string::npos)
      << out.err;
  EXPECT_NE(out.err.find(plan + ":8: duplicate-location"), std::string::npos) << out.err;

  // CHIRP's header, CR LF lines, its quoting, the comment in its place.
  std::size_t lines = 0;
  for (std::size_t at = 0; at < out.out.size(); ++lines) {
    const std::size_t end = out.out.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(out.out[end - 1], '\r') << "line " << lines + 1;
    at = end + 1;
  }
  MemoryFile file(out.out);
  CsvReader reader(file.get());
  CsvRecord record;
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(csv_line(record.fields), chirp21_header.substr(0, chirp21_header.size() - 2) + "\n");
  ASSERT_TRUE(reader.next(record));
  EXPECT_TRUE(record.comment);
  EXPECT_EQ(record.fields[0], "# note, with comma");
  EXPECT_TRUE(out.out.find("\r\n\"# note, with comma\",") != std::string::npos);
  std::vector<std::vector<std::string>> rows;
  while (reader.next(record)) rows.push_back(record.fields);
  ASSERT_EQ(rows.size(), 8U);  // the empty rows left out
  for (const std::vector<std::string>& row : rows) EXPECT_EQ(row.size(), 21U);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"0",
                                               "Rptr",
                                               "146.940000",
                                               "-",
                                               "0.600000",
                                               "",
                                               "88.5",
                                               "88.5",
                                               "023",
                                               "NN",
                                               "023",
                                               "Tone->Tone",
                                               "FM",
                                               "5.00",
                                               "",
                                               "50W",
                                               "# in Comment, not a comment",
                                               "",
                                               "",
                                               "",
                                               ""}));
  EXPECT_EQ(rows[5][2], "146.520000") << "146.5225 at 5 kHz: the links give 146.52";
  EXPECT_EQ(rows[5][3], "+");
  EXPECT_EQ(rows[5][4], "0.600000");
  EXPECT_EQ((std::vector<std::string>{rows[6][2], rows[6][3], rows[6][4]}),
            (std::vector<std::string>{"446.000000", "split", "441.000000"}));
  EXPECT_EQ((std::vector<std::string>{rows[7][2], rows[7][3], rows[7][4]}),
            (std::vector<std::string>{"446.000000", "-", "5.000000"}))
      << "446.00625 in the high band: the links give 446";
  EXPECT_EQ(rows[4][3], "off");

  const std::string exported = scratch.write("export.csv", out.out);
  const ProgramEnd first = run_program({"plan", plan, "--if", "21.4", "--format", "json"});
  const ProgramEnd again = run_program({"plan", exported, "--if", "21.4", "--format", "json"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(links_of(json::parse(again.out)), links_of(json::parse(first.out)));
  EXPECT_EQ(json::parse(first.out)["summary"]["warnings"].count("off-raster"), 1U);
  EXPECT_EQ(json::parse(again.out)["summary"]["warnings"].count("off-raster"), 0U);
  // And once more: the export of the export is the export.
  EXPECT_EQ(run_program({"plan", exported, "--if", "21.4", "--format", "chirp"}).out, out.out);
}

// A row that no mode of the board takes has no links to give a frequency: it is left
// out of the CHIRP file, and standard error says so; the other rows are written.
TEST(PlanFilesRun, ChirpOutOfABoardNamesTheRowsLeftOut) {
  ScratchDir scratch("varn-plan-files");
  const std::string plan = scratch.write("radio.csv", "tx_mhz,name\n146.52,VHF\n446.52,UHF\n");
  const std::string board = std::string(VARN_SOURCE_DIR) + "/boards/bcd-diodes.json";
  const ProgramEnd out = run_program({"plan", plan, "--board", board, "--format", "chirp"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.out.find("\r\n1,VHF,146.520000,"), std::string::npos) << out.out;
  EXPECT_EQ(out.out.find("UHF"), std::string::npos) << out.out;
  EXPECT_EQ(out.err, plan +
                         ":3: no-mode: no mode of board bcd-diodes takes transmit 446.52 MHz at "
                         "step 5 kHz: not charted; the row is left out of the CHIRP file\n");
  EXPECT_EQ(run_program({"plan", plan, "--board", board, "--format", "chirp", "--strict"}).status,
            1);
}

TEST(PlanFilesRun, DecodeGivesTheBoardAsACHIRPChannel) {
  const ProgramEnd run =
      run_program({"decode", "--mode", "5k", "--tx", "N9,N7,N6,N5,N3,N2,N1,A3,A1", "--rx",
                   "1011010001:011110", "--format", "chirp"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, chirp21_header +
                         "1,,155.050000,-,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,"
                         "\r\n");
  const ProgramEnd no_receive =
      run_program({"decode", "--mode", "5k", "--tx", "N9", "--format", "chirp"});
  EXPECT_EQ(no_receive.status, 2);
  EXPECT_TRUE(no_receive.err.starts_with("varn: decode: --format chirp needs --rx"))
      << no_receive.err;
}

}  // namespace
}  // namespace varn
