// varn chart and varn check --format sheet and --print through the built program: the
// sheet's grid read back against the chart's own links, check's marks against the
// links to open and to close, the pages, and the printer getting the same sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

using json = nlohmann::ordered_json;
using Args = std::vector<std::string>;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

constexpr std::size_t grid_column = 18;  // from 0: where the N9 mark stands
constexpr std::size_t a_column = grid_column + 21;

// The links a grid line marks with `mark`, named as the chart names them.
std::vector<std::string> marked(const std::string& line, char mark) {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < 10; ++k) {
    if (line.size() > grid_column + 2 * k && line[grid_column + 2 * k] == mark) {
      names.push_back("N" + std::to_string(9 - k));
    }
  }
  for (std::size_t k = 0; k < 6; ++k) {
    if (line.size() > a_column + 2 * k && line[a_column + 2 * k] == mark) {
      names.push_back("A" + std::to_string(5 - k));
    }
  }
  return names;
}

const std::string* line_starting(const std::vector<std::string>& lines, const std::string& lead) {
  const auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.starts_with(lead); });
  return it == lines.end() ? nullptr : &*it;
}

// Every run's paper is dated 2024-05-01 (the launcher's fixed_date_epoch).
class BenchSheetRun : public ::testing::Test {};

// Over the three modes: the sheet's X marks are exactly the links the chart opens, and
// the head names the channel, the date, the mode, the IF and the step.
TEST_F(BenchSheetRun, ChartSheetMarksTheChartsLinks) {
  const struct {
    Args channel;
    const char* subject;
  } cases[] = {{{"146.52", "--if", "21.4"}, "146.52/146.52 MHz"},
               {{"148.0125", "152.5", "--if", "21.4", "--step", "5"}, "148.0125/152.5 MHz"},
               {{"150.00625", "160.00625", "--step", "6.25"}, "150.00625/160.00625 MHz"},
               {{"450.0125", "460.0125"}, "450.0125/460.0125 MHz"}};
  for (const auto& [channel, subject] : cases) {
    Args args{"chart"};
    args.insert(args.end(), channel.begin(), channel.end());
    Args json_args = args;
    json_args.insert(json_args.end(), {"--format", "json"});
    const json chart = json::parse(run_program(json_args).out);
    args.insert(args.end(), {"--format", "sheet"});
    const ProgramEnd sheet = run_program(args);
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    EXPECT_EQ(sheet.err, "");
    const std::vector<std::string> lines = lines_of(sheet.out);
    ASSERT_EQ(lines.size(), 66U) << sheet.out;
    EXPECT_TRUE(lines[0].starts_with("VARN BENCH SHEET  " + std::string(subject) + " "))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with("2024-05-01  PAGE 1")) << lines[0];
    EXPECT_EQ(lines[1],
              run_program(Args(args.begin(), args.end() - 2)).out.substr(0, lines[1].size()));
    for (const char* side : {"transmit", "receive"}) {
      const std::string* line =
          line_starting(lines, side == std::string("transmit") ? "TX " : "RX ");
      ASSERT_NE(line, nullptr) << sheet.out;
      EXPECT_EQ(json(marked(*line, 'X')), chart[side]["open"]) << *line;
      EXPECT_NE(line->find("[ ]  " + chart[side]["achieved_mhz"].get<std::string>()),
                std::string::npos)
          << *line;
    }
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80U) << line;
  }
}

// check's sheet: for each side checked, the board as it is, and O over each link to
// open and C over each to close, nothing over the others.
TEST_F(BenchSheetRun, CheckSheetMarksWhatToOpenAndClose) {
  const Args args{"check", "450.0125",   "460.0125", "--tx", "N9,N5,N4,N1,A5,A0",
                  "--rx",  "N9,N5,N3,A4"};
  Args json_args = args;
  json_args.insert(json_args.end(), {"--format", "json"});
  const json checked = json::parse(run_program(json_args).out)["check"];
  Args sheet_args = args;
  sheet_args.insert(sheet_args.end(), {"--format", "sheet"});
  const ProgramEnd sheet = run_program(sheet_args);
  EXPECT_EQ(sheet.status, 1);  // the receive side differs, as in every format
  const std::vector<std::string> lines = lines_of(sheet.out);
  ASSERT_EQ(lines.size(), 66U);
  EXPECT_TRUE(lines[0].starts_with("VARN BOARD CHECK  450.0125/460.0125 MHz ")) << lines[0];
  const auto tx = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.starts_with("TX "); });
  ASSERT_NE(tx, lines.end());
  EXPECT_TRUE(tx->ends_with("[ ]  matches")) << *tx;
  EXPECT_EQ(json(marked(*(tx + 1), 'X')), checked["transmit"]["board_open"]);
  EXPECT_TRUE((tx + 2)->starts_with("RX ")) << "a side that matches has nothing to change";
  const auto rx = tx + 2;
  EXPECT_TRUE(rx->ends_with("[ ]  differs")) << *rx;
  EXPECT_TRUE((rx + 1)->starts_with("  board now ")) << *(rx + 1);
  EXPECT_EQ(json(marked(*(rx + 1), 'X')), checked["receive"]["board_open"]);
  ASSERT_TRUE((rx + 2)->starts_with("  change ")) << *(rx + 2);
  EXPECT_EQ(json(marked(*(rx + 2), 'O')), checked["receive"]["to_open"]);
  EXPECT_EQ(json(marked(*(rx + 2), 'C')), checked["receive"]["to_close"]);
  EXPECT_EQ((rx + 2)->find_first_not_of(" OC", 2 + std::string("change").size()), std::string::npos)
      << *(rx + 2);
  const std::string* words = line_starting(lines, "receive ");
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(*words, "receive   open N2 A0, close N3");

  // Without --rx the receive side is not checked.
  const ProgramEnd tx_only = run_program(
      {"check", "450.0125", "460.0125", "--tx", "N9,N5,N4,N1,A5,A0", "--format", "sheet"});
  EXPECT_EQ(tx_only.status, 0);
  const std::vector<std::string> tx_only_lines = lines_of(tx_only.out);
  const std::string* rx_line = line_starting(tx_only_lines, "RX ");
  ASSERT_NE(rx_line, nullptr);
  EXPECT_TRUE(rx_line->ends_with("[ ]  not checked")) << *rx_line;
}

// The warnings stand in the sheet itself, none on standard error; decode has no sheet.
TEST_F(BenchSheetRun, WarningsStandInTheSheet) {
  const ProgramEnd run = run_program({"chart", "148.0125", "--format", "sheet"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("\nWARNINGS\n  off-raster, transmit: the links give 148.01 MHz"),
            std::string::npos)
      << run.out;
  const ProgramEnd decode =
      run_program({"decode", "--mode", "5k", "--tx", "", "--format", "sheet"});
  EXPECT_EQ(decode.status, 2);
  EXPECT_NE(decode.err.find("invalid argument 'sheet' for '--format' (text, csv or json)"),
            std::string::npos)
      << decode.err;
}

// --print sends the bench sheet to the printer, whatever the format written.
TEST_F(BenchSheetRun, PrintSendsTheSheet) {
  const ScratchDir dir("varn-bench-sheet");
  const std::string printer = (dir / "printer.txt").string();
  for (const Args& args : {Args{"chart", "146.52", "--if", "21.4"},
                           Args{"check", "146.52", "--tx", "N9,N7", "--rx", "N9"}}) {
    std::filesystem::remove(printer);
    Args printing = args;
    printing.emplace_back("--print");
    const ProgramEnd run = run_program(printing, {.env = {{"VARN_PRINTER", printer}}});
    EXPECT_EQ(run.out, run_program(args).out) << "the answer itself stays as without --print";
    Args sheet_args = args;
    sheet_args.insert(sheet_args.end(), {"--format", "sheet"});
    std::string printed = read_text_file(printer);
    printed.erase(std::remove(printed.begin(), printed.end(), '\r'), printed.end());
    EXPECT_EQ(printed, run_program(sheet_args).out) << args.front();
  }
}

}  // namespace
}  // namespace varn
