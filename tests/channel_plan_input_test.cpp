/*
 * Reads channel lists held in memory through ChannelPlanInput and checks the rows that come out:
 * their values, line and channel numbers, notes and problems. read_plan turns a text into rows,
 * expect_rows compares good rows with a table, and expect_one_bad_row compares the problem texts
 * of a bad one. The header row in the text settles whether the plain or the CHIRP layout applies.
 * Two tests near the end use no table: they read many rows through one input and each row again
 * through an input of its own, and both readings must agree, so nothing may leak from one row into
 * another.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/formats/plan_input.hpp"
#include "console/number/number_syntax.hpp"
#include "tests/support/memory_file.hpp"
#include "tests/support/plan_row_members.hpp"

namespace varn {
namespace {

// CHIRP's own header row, as its CSV export writes it.
const std::string chirp_header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
// The columns after Offset of an ordinary FM channel.
const std::string chirp_tail = ",,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n";

// Runs the whole text through one input and returns a copy of each row. A single PlanRow serves
// all the calls of next, so anything a reading leaves behind in it would show in a later row; the
// tests of repeated and mixed rows depend on that. The layout is asked for after the last row,
// when the header has been read, and a null pointer means the caller does not want it.
std::vector<PlanRow> read_plan(const std::string& text, PlanLayout* layout = nullptr,
                               bool chirp_fields = true) {
  // Declared before the input that reads from it, so it is destroyed after it.
  MemoryFile file(text);
  ChannelPlanInput input(file.get(), chirp_fields);
  std::vector<PlanRow> rows;
  PlanRow row;
  while (input.next(row)) rows.push_back(row);
  if (layout != nullptr) *layout = input.layout();
  return rows;
}

// Expected frequencies go through parse_entry instead of being written as C++ numbers, because
// expect_rows compares without a tolerance. A result such as 146.94 - 0.6 must be the very value
// that "146.34" parses to, which plain double arithmetic does not promise.
double entry(const char* text) { return parse_entry(text).value; }

// A 0 in if_mhz or step can stand for an empty cell or for a typed 0; only if_given and step_given
// tell the two apart. Both default to false, so the expected rows of a CHIRP list, whose header
// here has no such columns, leave them out.
struct Expected {
  std::size_t line;
  std::int64_t location;
  std::string name;
  bool receive_only;
  double tx, rx, if_mhz, step;
  bool if_given = false;
  bool step_given = false;
};

// The sizes are asserted first because the loop indexes both lists with one counter. A failed
// assertion leaves only this helper, and the calling test goes on.
void expect_rows(const std::vector<PlanRow>& rows, const std::vector<Expected>& expected) {
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PlanRow& r = rows[i];
    const Expected& e = expected[i];
    SCOPED_TRACE("row " + std::to_string(i));
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_EQ(r.line, e.line);
    EXPECT_EQ(r.location, e.location);
    EXPECT_EQ(r.name, e.name);
    EXPECT_EQ(r.receive_only, e.receive_only);
    EXPECT_EQ(r.tx_mhz, e.tx);
    EXPECT_EQ(r.rx_mhz, e.rx);
    EXPECT_EQ(r.if_mhz, e.if_mhz);
    EXPECT_EQ(r.step_khz, e.step);
    EXPECT_EQ(r.if_given, e.if_given);
    EXPECT_EQ(r.step_given, e.step_given);
  }
}

TEST(ChannelPlanInput, ChirpListWithEveryDuplex) {
  const std::string text = "\xEF\xBB\xBF" + chirp_header +
                           "# repeaters first\r\n"
                           "0,\"Rptr, north\",146.940000,-,0.600000" +
                           chirp_tail + "1,Rptr up,144.390000,+,0.600000" + chirp_tail +
                           "2,Simplex,146.520000,,0.600000" + chirp_tail +
                           "\r\n"
                           "5,Split,446.000000,split,441.000000" +
                           chirp_tail + "7,\"Weather \"\"WX1\"\"\",162.550000,off,0.000000" +
                           chirp_tail;
  // Starts as the other layout, so the check below fails if the input's answer does not reach it.
  PlanLayout layout = PlanLayout::Plain;
  std::vector<PlanRow> rows = read_plan(text, &layout);
  EXPECT_EQ(layout, PlanLayout::Chirp);
  ASSERT_EQ(rows.front().kind, PlanRow::Kind::Comment);
  EXPECT_EQ(rows.front().comment_fields, std::vector<std::string>{"# repeaters first"});
  // The comment is a row of its own in the result; it goes out here because the table lists
  // channels only.
  rows.erase(rows.begin());
  expect_rows(rows, {
                        {3, 0, "Rptr, north", false, entry("146.34"), entry("146.94"), 0, 0},
                        {4, 1, "Rptr up", false, entry("144.99"), entry("144.39"), 0, 0},
                        {5, 2, "Simplex", false, entry("146.52"), entry("146.52"), 0, 0},
                        {7, 5, "Split", false, entry("441"), entry("446"), 0, 0},
                        {8, 7, "Weather \"WX1\"", true, 0, entry("162.55"), 0, 0},
                    });
}

TEST(ChannelPlanInput, PlainListInAnyColumnOrderAndCase) {
  // Columns are found by name without regard to case, and the "comment" column is passed over.
  // There is no Location column, so channels are numbered 1, 2, 3 in the order of their rows.
  // Blanks do not matter in a number, even between digits: " 1 5 5.05 " reads as 155.05. A comma
  // inside quotes stays in the name.
  const std::string text =
      "Name,STEP_KHZ,rx_mhz,Tx_MHz,comment,if_mhz\n"
      "\"Low, 1\",6.25,160.00625,150.00625,anything,21.4\n"
      "plain,,,148.0125,,\n"
      "blanks, 5 , 1 5 5.05 ,150.05,, 0 \n";
  PlanLayout layout = PlanLayout::Chirp;
  const std::vector<PlanRow> rows = read_plan(text, &layout);
  EXPECT_EQ(layout, PlanLayout::Plain);
  expect_rows(rows, {
                        {2, 1, "Low, 1", false, entry("150.00625"), entry("160.00625"),
                         entry("21.4"), 6.25, true, true},
                        {3, 2, "plain", false, entry("148.0125"), 0, 0, 0},
                        // An IF of 0 is given, and means the dialogue's default.
                        {4, 3, "blanks", false, entry("150.05"), entry("155.05"), 0, 5, true, true},
                    });
}

// CHIRP's own rules for its rows: a record whose first field begins with '#' is a
// comment, quoted or not; a row of empty cells is none; a row without a frequency is
// left out with a note; a unit may follow a number.
TEST(ChannelPlanInput, ChirpRowsAsChirpReadsThem) {
  const std::string text = "\"# exported, by hand\"\r\n" + chirp_header +
                           "\"# note, with comma\",,,,,,,,,,,,,,,,,\r\n"
                           ",,,,,,,,,,,,,,,,,\r\n"
                           "1,Empty,,,0.600000" +
                           chirp_tail + "2,Zero,0.000000,,0.600000" + chirp_tail +
                           "3,Units,146.520 MHz,-,600 kHz" + chirp_tail +
                           "4,kHz,146520 kHz,split,144.9MHZ" + chirp_tail +
                           "#5,raw comment,146.52,,0" + chirp_tail;
  const std::vector<PlanRow> rows = read_plan(text);
  ASSERT_EQ(rows.size(), 6U);
  for (const PlanRow& row : rows) EXPECT_TRUE(row.problems.empty()) << row.line;
  EXPECT_EQ(rows[0].kind, PlanRow::Kind::Comment);
  EXPECT_EQ(rows[0].line, 3U);
  EXPECT_EQ(rows[0].comment_fields.front(), "# note, with comma");
  // The comma inside the quotes does not split the field, and the empty cells after it are kept as
  // fields.
  EXPECT_EQ(rows[0].comment_fields.size(), 18U);
  EXPECT_EQ(rows[1].kind, PlanRow::Kind::Skipped);
  EXPECT_EQ(rows[1].line, 5U);
  // A skipped row is no error: its problems stay empty and the reason goes into the note.
  EXPECT_EQ(rows[1].note, "the Frequency is empty, and CHIRP leaves such a row out");
  EXPECT_EQ(rows[2].kind, PlanRow::Kind::Skipped);
  EXPECT_EQ(rows[2].note, "the Frequency is '0.000000', and CHIRP leaves such a row out");
  EXPECT_EQ(rows[3].kind, PlanRow::Kind::Channel);
  EXPECT_EQ(rows[3].rx_mhz, entry("146.52"));
  // The Offset is brought to MHz before it is subtracted: 600 kHz is 0.6, and 146.52 - 0.6 =
  // 145.92.
  EXPECT_EQ(rows[3].tx_mhz, entry("145.92"));
  EXPECT_EQ(rows[3].tstep_khz, 5);
  EXPECT_EQ(rows[4].rx_mhz, entry("146.52"));
  // With "split" the Offset cell is a frequency, not a distance, and its unit is taken in any
  // case: "144.9MHZ" is 144.9.
  EXPECT_EQ(rows[4].tx_mhz, entry("144.9"));
  EXPECT_EQ(rows[5].kind, PlanRow::Kind::Comment);
  EXPECT_EQ(rows[5].comment_fields.front(), "#5");
}

TEST(ChannelPlanInput, AChirpRowCarriesItsColumnsInChirpsOrder) {
  // 18 columns, as CHIRP saved before 2023, in an order of the file's own.
  const std::string text =
      "Name,Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
      "Rptr,7,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,NFM,6.25,S,a note,,,,\r\n";
  const std::vector<PlanRow> rows = read_plan(text);
  ASSERT_EQ(rows.size(), 1U);
  // The result has 21 fields although the file has 18 columns. Values move to a fixed order, so
  // the Location comes first even though the file has the Name there. Three places have no column
  // in this file and stay empty: the two between "NN" and "NFM", and the one between "S" and "a
  // note".
  const TextList expected{"7",    "Rptr", "146.940000", "-", "0.600000", "Tone", "100.0",
                          "88.5", "023",  "NN",         "",  "",         "NFM",  "6.25",
                          "S",    "",     "a note",     "",  "",         "",     ""};
  EXPECT_EQ(rows[0].chirp_fields, expected);
  EXPECT_EQ(rows[0].tstep_khz, 6.25);
  EXPECT_EQ(rows[0].location, 7);
}

// Read for writers that take no CHIRP format: the same rows, without their CHIRP fields.
TEST(ChannelPlanInput, WithoutChirpFieldsTheRowsAreTheSame) {
  // The rows cover the different outcomes: two channels with a plain and a shifted transmit side,
  // a comment, a row skipped for its empty Frequency, a split channel, and a row whose Duplex "up"
  // is a problem.
  const std::string text = chirp_header + "1,a,146.520000,,0.600000" + chirp_tail +
                           "2,b,147.000000,+,0.600000" + chirp_tail + "#,note\r\n" + "3,c,,,0" +
                           chirp_tail + "4,d,146.01,split,150.3" + chirp_tail + "5,e,146.01,up,0" +
                           chirp_tail;
  const std::vector<PlanRow> whole = read_plan(text);
  const std::vector<PlanRow> lean = read_plan(text, nullptr, false);
  ASSERT_EQ(lean.size(), whole.size());
  // Ties the members that must be equal in both readings. chirp_fields is left out on purpose, as
  // the one member that differs; a new member of PlanRow has to be added here by hand or its
  // differences go unseen.
  const auto members = [](const PlanRow& row) {
    return std::tie(row.kind, row.line, row.location, row.location_given, row.name,
                    row.receive_only, row.tx_mhz, row.rx_mhz, row.if_mhz, row.step_khz,
                    row.if_given, row.step_given, row.tx_source.column, row.tx_source.text,
                    row.rx_source.column, row.rx_source.text, row.tstep_khz, row.comment_fields,
                    row.note, row.problems);
  };
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_TRUE(members(lean[i]) == members(whole[i])) << "row " << i;
    EXPECT_TRUE(lean[i].chirp_fields.empty()) << "row " << i;
  }
  EXPECT_EQ(whole[0].chirp_fields.size(), 21U);
}

TEST(ChannelPlanInput, APlainListTakesTheSameUnits) {
  const std::string text =
      "tx_mhz,rx_mhz,if_mhz,step_khz\n"
      "146520 kHz,146.52MHz,21.4 mhz,6.25 kHz\n"
      ",,,\n"
      "150.05,,10700 kHz,0.005 MHz\n";
  const std::vector<PlanRow> rows = read_plan(text);
  expect_rows(rows, {
                        {2, 1, "", false, entry("146.52"), entry("146.52"), entry("21.4"), 6.25,
                         true, true},
                        {4, 2, "", false, entry("150.05"), 0, entry("10.7"), 5, true, true},
                    });
}

// A comment before the header leaves no row, and a header with nothing below it is no error.
TEST(ChannelPlanInput, AnEmptyPlanHasNoRows) {
  EXPECT_TRUE(read_plan("").empty());
  EXPECT_TRUE(read_plan("# nothing yet\n").empty());
  EXPECT_TRUE(read_plan("tx_mhz,name\r\n").empty());
  EXPECT_TRUE(read_plan(chirp_header).empty());
}

// One bad input and what must be said of it. The line is the one in the file, counted from 1 with
// the header and blank lines, and the problems must match in number, order and wording.
struct BadCase {
  const char* what;
  std::string text;
  std::size_t line;
  std::vector<std::string> problems;
};

// The input gives exactly one row, the bad one.
void expect_one_bad_row(const BadCase& c) {
  const std::vector<PlanRow> rows = read_plan(c.text);
  ASSERT_EQ(rows.size(), 1U) << c.what;
  EXPECT_EQ(rows[0].line, c.line) << c.what;
  EXPECT_EQ(rows[0].problems, c.problems) << c.what;
}

TEST(ChannelPlanInput, BadRowsSayWhatIsWrong) {
  // One row can carry several problems, listed here in column order. The limits hold for the size
  // of a number and include the end value: -2E6 is refused for its size, while an IF of 1E6 in the
  // same row passes. A step of 1E-7 lies below the smallest one allowed, 0.000001. An Offset that
  // takes the transmit frequency to nothing, 0.6 - 0.6 = 0, is refused as well.
  const BadCase cases[] = {
      {"not a number",
       "tx_mhz,rx_mhz\n146.5,\"146,5\"\n",
       2,
       {"column 'rx_mhz': '146,5' is not a number"}},
      {"the dialogue's own message",
       "tx_mhz,step_khz\n1E400,40000%\n",
       2,
       {"column 'tx_mhz': '1E400' is not a number (Overflow)",
        "column 'step_khz': '40000%' is not a number (Type mismatch)"}},
      {"empty transmit frequency",
       "name,tx_mhz\nx,\n",
       2,
       {"column 'tx_mhz': empty transmit frequency"}},
      {"zero transmit frequency",
       "tx_mhz\n0\n",
       2,
       {"column 'tx_mhz': '0' is no transmit frequency"}},
      {"short row", "name,tx_mhz,rx_mhz\n\nx,146.5\n", 3, {"column 'rx_mhz' is missing"}},
      {"broken quoting", "tx_mhz,name\n146.5,a\"b\"\n", 2, {"badly quoted field"}},
      {"unknown Duplex",
       chirp_header + "1,x,146.52,minus,0.6" + chirp_tail,
       2,
       {"column 'Duplex': 'minus' is not one of '', '+', '-', 'split', 'off'"}},
      {"split without transmit frequency",
       chirp_header + "1,x,146.52,split," + chirp_tail,
       2,
       {"column 'Offset': empty transmit frequency"}},
      // The row ends before its Offset: no field to read (read past the row's end once).
      {"split in a row too short for its Offset",
       chirp_header + "1,x,146.52,split\r\n",
       2,
       {"column 'Offset' is missing"}},
      {"offset down to nothing",
       chirp_header + "1,x,0.6,-,0.6" + chirp_tail,
       2,
       {"column 'Offset': the transmit frequency Frequency - Offset comes to 0"}},
      {"a frequency that is no number",
       chirp_header + "1,x,146.52 Hz,,0" + chirp_tail,
       2,
       {"column 'Frequency': '146.52 Hz' is not a number"}},
      {"a unit where a count stands",
       chirp_header + "1 MHz,x,146.52,,0" + chirp_tail,
       2,
       {"column 'Location': '1 MHz' is not a number"}},
      {"location",
       chirp_header + "1.5,x,146.52,,0" + chirp_tail,
       2,
       {"column 'Location': '1.5' is not a channel number"}},
      {"beyond what the arithmetic holds",
       "tx_mhz,rx_mhz,if_mhz,step_khz\n1000000.1,-2E6,1E6,1E-7\n",
       2,
       {"column 'tx_mhz': '1000000.1' is beyond the 1000000 MHz a plan can hold",
        "column 'rx_mhz': '-2E6' is beyond the 1000000 MHz a plan can hold",
        "column 'step_khz': '1E-7' is no step: 0 for the default, else from 0.000001 to 1000000 "
        "kHz"}},
  };
  for (const BadCase& c : cases) expect_one_bad_row(c);
}

TEST(ChannelPlanInput, ABadHeaderEndsTheInput) {
  // Data rows follow each of these headers, yet a single row comes out, since without a usable
  // header the cells have no meaning. Its line is that of the header: 2 in the second case, where
  // a comment stands above it. Column names are compared without case, so "tx_mhz" and "TX_MHZ"
  // are the same column twice.
  const BadCase cases[] = {
      {"neither layout",
       "freq,name\n146.5,x\n",
       1,
       {"the header row names no transmit frequency: a plain list needs a column 'tx_mhz', a "
        "CHIRP list the columns 'Location', 'Frequency', 'Duplex' and 'Offset'"}},
      {"CHIRP without Duplex and Offset",
       "# export\nLocation,Name,Frequency\n1,x,146.5\n",
       2,
       {"the header row of a CHIRP list has no column 'Duplex'",
        "the header row of a CHIRP list has no column 'Offset'"}},
      {"a column twice",
       "tx_mhz,TX_MHZ\n1,2\n",
       1,
       {"the header row names the column 'tx_mhz' twice"}},
  };
  for (const BadCase& c : cases) expect_one_bad_row(c);
}

TEST(ChannelPlanInput, EveryBadRowIsReportedAndTheGoodOnesStillRead) {
  // The bad row "x" still takes channel number 2, so 147 is channel 3 and a mistake does not
  // renumber the channels after it. The quote on the last line is never closed and runs to the end
  // of the input, which makes it the fourth row.
  const std::vector<PlanRow> rows = read_plan("tx_mhz\n146.5\nx\n147\n\"\n");
  ASSERT_EQ(rows.size(), 4U);
  EXPECT_TRUE(rows[0].problems.empty());
  EXPECT_EQ(rows[1].problems.size(), 1U);
  EXPECT_TRUE(rows[2].problems.empty());
  EXPECT_EQ(rows[2].location, 3);
  EXPECT_EQ(rows[3].problems,
            std::vector<std::string>{"quoted field not closed by the end of the input"});
}

// A column's few values are read once and kept (an IF, a step, TStep, Offset): rows read
// in one file, their cells cycling through more texts than are kept, good and bad, must
// be the rows read each alone in a file of its own.
TEST(ChannelPlanInput, RowsOfRepeatedCellsAreReadAsEachAlone) {
  // Nine IFs here against eight steps below: the lengths share no factor, so the 72 rows of the
  // loop bring each IF together with each step exactly once. Texts such as "21.4" and " 21.4"
  // differ as text but not in value.
  const std::vector<std::string> ifs = {"21.4", "10.7", "",          "10700 kHz", " 21.4",
                                        "45",   "x",    "0.455 MHz", "21.4"};
  const std::vector<std::string> steps = {"5", "6.25", "12.5", "", "25", "2.5 kHz", "0", "-1"};
  const std::vector<std::string> duplexes = {"+", "-", "split", "+"};
  // Seven offsets against four duplexes repeat only after 28 rows, and against six TSteps after
  // 42, so each of those pairs occurs within the 72 rows. The same Offset text is thus met as a
  // shift and, under "split", as a frequency.
  const std::vector<std::string> offsets = {"0.600000", "5.000000", "146.000000", "0.6",
                                            "x",        "0.600000", "600 kHz"};
  const std::vector<std::string> tsteps = {"5.00", "12.50", "6.25", "x", "5.00", "25.00"};
  const std::string plain_header = "tx_mhz,if_mhz,step_khz\n";
  std::vector<std::string> plain_rows;
  std::vector<std::string> chirp_rows;
  for (std::size_t i = 0; i < 72; ++i) {
    plain_rows.push_back("146.52," + ifs[i % ifs.size()] + "," + steps[i % steps.size()] + "\n");
    chirp_rows.push_back(std::to_string(i) + ",n,146.520000," + duplexes[i % duplexes.size()] +
                         "," + offsets[i % offsets.size()] + ",,88.5,88.5,023,NN,FM," +
                         tsteps[i % tsteps.size()] + ",,,,,,\r\n");
  }
  // Both layouts take the same path: all lines below one header, then each line alone below the
  // same header.
  for (const auto& [header, lines] :
       {std::pair{plain_header, plain_rows}, std::pair{chirp_header, chirp_rows}}) {
    std::string whole = header;
    for (const std::string& line : lines) whole += line;
    const std::vector<PlanRow> together = read_plan(whole);
    ASSERT_EQ(together.size(), lines.size());
    std::size_t bad = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      std::vector<PlanRow> alone = read_plan(header + lines[i]);
      ASSERT_EQ(alone.size(), 1U);
      // Counted in the file read alone from its first line.
      alone[0].line = together[i].line;
      // Without a Location of its own a row is numbered by its place, so the row read alone would
      // be 1 where the other is, say, 40. A Location that was given is left as it is and gets
      // compared.
      if (!alone[0].location_given) alone[0].location = together[i].location;
      EXPECT_TRUE(plan_row_members(together[i]) == plan_row_members(alone[0]));
      // Counts the rows with problems, so that the comparison is known to have covered bad cells
      // that come back as well as good ones.
      bad += together[i].problems.empty() ? 0U : 1U;
    }
    EXPECT_GT(bad, 0U);  // the bad cells among them are named on every row of theirs
  }
}

// A Location of plain digits is read on a short path of its own; beside it the number
// syntax reads every other text. Both give the same channel numbers, and the same bounds.
TEST(ChannelPlanInput, LocationsOfPlainDigitsAndOfAnyOtherText) {
  // A case expects either a number or a problem: given decides which of location and problem is
  // looked at.
  struct LocationCase {
    std::string text;
    std::int64_t location;  // when given
    bool given;
    std::string problem;  // else
  };
  // The largest number allowed is 1000000000, and 1000000001 is already refused. Leading zeros do
  // not count, and "1 2" is 12 because blanks drop out. Whole numbers in other spellings pass:
  // "1E3" is 1000, "&H10" is 16 and "-0" is 0. Two refusals are kept apart: "7.5" and "-1" are
  // numbers but no channel numbers, while "7a" is no number at all.
  const LocationCase cases[] = {
      {"0", 0, true, ""},
      {"7", 7, true, ""},
      {"0012", 12, true, ""},
      {"000000001", 1, true, ""},
      {"999999999", 999999999, true, ""},
      {"0000000001", 1, true, ""},  // ten digits: the number syntax's
      {"1000000000", 1000000000, true, ""},
      {"1000000001", 0, false, "column 'Location': '1000000001' is not a channel number"},
      {" 7", 7, true, ""},
      {"7 ", 7, true, ""},
      {"1 2", 12, true, ""},
      {"+7", 7, true, ""},
      {"7.0", 7, true, ""},
      {"7#", 7, true, ""},
      {"1E3", 1000, true, ""},
      {"&H10", 16, true, ""},
      {"-0", 0, true, ""},
      {"-1", 0, false, "column 'Location': '-1' is not a channel number"},
      {"7.5", 0, false, "column 'Location': '7.5' is not a channel number"},
      {"7a", 0, false, "column 'Location': '7a' is not a number"},
      {"\xD9\xA3", 0, false, "column 'Location': '\xD9\xA3' is not a number"},  // a digit elsewhere
  };
  for (const LocationCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The other cells are good and stay the same, so a problem can only come from the Location.
    const std::vector<PlanRow> rows =
        read_plan(chirp_header + "\"" + c.text + "\",n,146.520000,,0.600000" + chirp_tail);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].location_given, c.given);
    if (c.given) {
      EXPECT_EQ(rows[0].location, c.location);
      EXPECT_TRUE(rows[0].problems.empty());
    } else {
      EXPECT_EQ(rows[0].problems, std::vector<std::string>{c.problem});
    }
  }
}

// A row's texts (its name, where its frequencies were read, its CHIRP fields) go into the
// buffers of the row before, on every way through its reading: each row read after rows
// of every other kind must be the row read alone, every member of it.
TEST(ChannelPlanInput, EachRowAfterRowsOfEveryKindIsTheRowAlone) {
  // Each line must give exactly one row, because the rows are matched to the lines by index. A
  // line of empty cells, which gives none, or a quote left open, which would swallow the lines
  // after it, must not be added here.
  const std::vector<std::string> chirp_lines = {
      "1,a long name of a repeater,146.940000,-,0.600000" + chirp_tail,
      "2,b,146.520000,,0.600000" + chirp_tail,
      "3,,446.000000,split,441.000000" + chirp_tail,
      "4,Weather,162.550000,off,0.000000" + chirp_tail,
      "5,empty,,,0.600000" + chirp_tail,
      "# a comment,with fields\r\n",
      "6,bad duplex,146.52,minus,0.6" + chirp_tail,
      "7,short\r\n",
      "8,no duplex,146.52\r\n",
      "9,no offset,146.52,+\r\n",
      "x,bad location,147.000000,+,0.600000" + chirp_tail,
      "10,bad frequency,146.52 Hz,,0" + chirp_tail,
      "11,to nothing,0.6,-,0.6" + chirp_tail,
      "12,\"a,b\"c\",146.52,,0" + chirp_tail,
      "13,c,145.000000,+,0.600000" + chirp_tail,
  };
  const std::vector<std::string> plain_lines = {
      "146.52,147.12,a long name of a channel\n",
      "146.52,,\n",
      "x,146.52,bad\n",
      "146.52\n",
      "\"146.52\"a,1,q\n",
      "147,,short name\n",
      ",,empty\n",
  };
  // The plain header is made a std::string explicitly: both pairs need the same type for the list
  // in braces to be deduced.
  for (const auto& [header, lines] :
       {std::pair{chirp_header, chirp_lines},
        std::pair{std::string("tx_mhz,rx_mhz,name\n"), plain_lines}}) {
    for (const bool chirp_fields : {true, false}) {
      // Each line after every other one, and after itself.
      std::string text = header;
      // Remembers the lines in the order they are written, so that order[i] is the line behind row
      // i. Fifteen CHIRP lines make 15 * 15 pairs and so 450 rows, seven plain ones 98.
      std::vector<std::string> order;
      for (const std::string& before : lines) {
        for (const std::string& line : lines) {
          order.push_back(before);
          order.push_back(line);
        }
      }
      for (const std::string& line : order) text += line;
      const std::vector<PlanRow> together = read_plan(text, nullptr, chirp_fields);
      // Must hold before the loop, which uses one index for the rows and the lines.
      ASSERT_EQ(together.size(), order.size());
      for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        // Read through a fresh PlanRow, where no earlier text can remain. If the long name of one
        // row showed in a shorter or empty one after it, only the reading together would have it,
        // and the comparison would fail.
        std::vector<PlanRow> alone = read_plan(header + order[i], nullptr, chirp_fields);
        ASSERT_EQ(alone.size(), 1U);
        // Counted in the file read alone from its first line (a comment has no number).
        alone[0].line = together[i].line;
        // Rows without a Location of their own take their number from their place in the file,
        // which differs between the two readings.
        if (!alone[0].location_given) alone[0].location = together[i].location;
        EXPECT_TRUE(plan_row_members(together[i]) == plan_row_members(alone[0]));
      }
    }
  }
}

}  // namespace
}  // namespace varn
