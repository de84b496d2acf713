// The sheets of boards through the built program: plan's, chart's and check's, as text
// and as PDF, for the shipped boards and for fixtures of many links, of one short field,
// of names that are words and of two modes with other links. On every sheet each line
// fits 80 columns, the headings name the board's links in order, each mark stands
// under its link's name, and the marks are the links the JSON of the same command
// opens (check's: the board as it is, and what to open and close); a side's links go
// on over further lines where one does not hold them, and a channel's lines keep to
// one page. The PDF's pads, sampled on the drawn page, are filled where the chart's
// links are open, under words that name them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/formats/board_file.hpp"
#include "app/paper/pdf_formats.hpp"
#include "calc/board/board_channel.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

using json = nlohmann::ordered_json;
using Args = std::vector<std::string>;
using Names = std::vector<std::string>;
// A line as its characters, so that columns count characters, not bytes.
using Cells = std::vector<std::string>;

Cells cells_of(const std::string& line) {
  Cells out;
  for (std::size_t pos = 0; pos < line.size();) {
    std::size_t end = pos + 1;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    out.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

std::string cell(const Cells& cells, std::size_t column) {
  return column < cells.size() ? cells[column] : " ";
}

std::string text_of(const Cells& cells, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t c = from; c < to; ++c) out += cell(cells, c);
  return out;
}

std::vector<Cells> lines_of(const std::string& text) {
  std::vector<Cells> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(cells_of(line));
  return lines;
}

bool starts_with(const Cells& line, const std::string& text) {
  return text_of(line, 0, cells_of(text).size()) == text;
}

// A board of the table, the channels it is tried on, and a plan of them.
struct SheetBoard {
  std::string name;
  std::string file;  // a path
  std::vector<std::pair<std::string, std::string>> channels;
  std::size_t most_lines = 1;  // the lines of links of a side at most, on this board
};

const char* const wide_40 = R"({"board": "wide-40", "description": "N 32 and A 8 links",
  "modes": [{"name": "Wide", "reference_khz": 0.001, "modulus": 256,
    "n": {"bits": 32}, "a": {"bits": 8}, "receive": {"if": "low", "if_mhz": 10.7}}]})";
const char* const wide_24 = R"({"board": "wide-24", "description": "one counter of 24 links",
  "modes": [{"name": "Wide", "reference_khz": 0.01, "n": {"bits": 24},
    "receive": {"if": "low", "if_mhz": 10.7}}]})";
const char* const split_19 = R"({"board": "split-19", "description": "N 12 and A 7 links",
  "modes": [{"name": "Split", "reference_khz": 1, "modulus": 100,
    "n": {"bits": 12}, "a": {"bits": 7}, "receive": {"if": "low", "if_mhz": 10.7}}]})";
const char* const short_4 = R"({"board": "short-4", "description": "one field of 4 links",
  "modes": [{"name": "Short", "reference_khz": 12500, "n": {"bits": 4},
    "receive": {"if": "none"}}]})";
// Names that are words: written downwards; a link in place stands for 1.
const char* const worded = R"({"board": "worded", "description": "links named as words",
  "modes": [{"name": "Words", "reference_khz": 5, "modulus": 40,
    "n": {"bits": 10, "links": ["LOCK", "MUTE", "PTT", "HI", "LO", "X", "Y", "Z", "AB", "Q"]},
    "a": {"bits": 6, "links": ["Ü5", "Ü4", "Ü3", "Ü2", "Ü1", "Ü0"]},
    "receive": {"if": "low", "if_mhz": 10.7}, "open": "0"}]})";
// Below 148 MHz one counter of 16 links, above it the dialogue's 10 and 6.
const char* const two_modes = R"({"board": "two-modes", "description": "two layouts",
  "modes": [{"name": "Low", "when": {"tx_mhz": [null, 148]}, "reference_khz": 5,
    "n": {"bits": 16}, "receive": {"if": "low", "if_mhz": 10.7}},
   {"name": "High", "reference_khz": 5, "modulus": 40, "n": {"bits": 10}, "a": {"bits": 6},
    "receive": {"if": "low", "if_mhz": 10.7}}]})";

class BoardSheetRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string shipped = std::string(VARN_SOURCE_DIR) + "/boards/";
    const std::vector<std::pair<std::string, std::string>> vhf{{"146.52", "146.52"},
                                                               {"150.05", "155.5"}};
    boards_ = {
        {"default", shipped + "default.json", {{"146.52", "146.52"}, {"450.0125", "460.0125"}}},
        {"bcd-diodes", shipped + "bcd-diodes.json", vhf},
        {"dual-modulus-63-64-mixer",
         shipped + "dual-modulus-63-64-mixer.json",
         {{"450.0125", "460.0125"}, {"440.1", "445.1"}}},
        {"high-side-doubler", shipped + "high-side-doubler.json", vhf},
        {"reversed-dip-open-zero",
         shipped + "reversed-dip-open-zero.json",
         {{"29.6", "29.6"}, {"50.1", "51"}}},
        {"wide-40", scratch_.write("wide-40.json", wide_40), vhf, 3},
        {"wide-24", scratch_.write("wide-24.json", wide_24), vhf, 2},
        {"split-19", scratch_.write("split-19.json", split_19), vhf, 2},
        {"short-4", scratch_.write("short-4.json", short_4), vhf},
        {"worded", scratch_.write("worded.json", worded), vhf},
        {"two-modes",
         scratch_.write("two-modes.json", two_modes),
         {{"146.52", "146.52"}, {"150.05", "155.5"}}},
    };
  }

  // The chart of a channel on a board, as JSON.
  json chart_json(const SheetBoard& board, const std::pair<std::string, std::string>& channel) {
    const ProgramEnd run = run_program(
        {"chart", channel.first, channel.second, "--board", board.file, "--format", "json"});
    EXPECT_EQ(run.err, "") << board.name;
    return json::parse(run.out);
  }

  ScratchDir scratch_;
  std::vector<SheetBoard> boards_;
};

// The names of a mode's links in order, as its board file gives them or as a board
// names them by default (N9 ... N0, A5 ... A0).
Names mode_names(const std::string& board_file, const std::string& mode) {
  std::ifstream in(board_file);
  const json board = json::parse(in);
  Names out;
  for (const json& m : board["modes"]) {
    if (m["name"] != mode) continue;
    for (const char* field : {"n", "a"}) {
      if (!m.contains(field)) continue;
      const json& f = m[field];
      if (f.contains("links")) {
        for (const json& name : f["links"]) out.push_back(name.get<std::string>());
      } else {
        for (int bit = f["bits"].get<int>() - 1; bit >= 0; --bit) {
          out.push_back(std::string(1, static_cast<char>(std::toupper(field[0]))) +
                        std::to_string(bit));
        }
      }
    }
  }
  return out;
}

Names json_names(const json& list) {
  Names out;
  for (const json& name : list) out.push_back(name.get<std::string>());
  return out;
}

// The grid's headings as a sheet shows them: from the line of the column titles (at
// `at`) down to the rule, a block of rows per line of links (the second and after led
// by "LINE 2" ...), each cut to the grid's columns, which end two before "OK".
struct Heading {
  std::size_t column = 0;  // where the grid starts
  std::size_t width = 0;
  std::vector<std::vector<Cells>> blocks;

  // The name a heading block gives the link standing at `column` of the grid: the word
  // of its first row that starts there or last before it, then the characters in that
  // column of the rows under it, from the top.
  [[nodiscard]] std::string name_at(std::size_t block, std::size_t at) const {
    const std::vector<Cells>& rows = blocks[block];
    std::string name;
    for (std::size_t start = at + 1; start-- > 0;) {
      const bool starts =
          cell(rows[0], start) != " " && (start == 0 || cell(rows[0], start - 1) == " ");
      if (!starts) continue;
      for (std::size_t c = start; c < width && cell(rows[0], c) != " "; ++c)
        name += cell(rows[0], c);
      break;
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (cell(rows[r], at) != " ") name += cell(rows[r], at);
    }
    return name;
  }
};

Heading read_heading(const std::vector<Cells>& lines, std::size_t& at, std::size_t column) {
  Heading heading;
  heading.column = column;
  const std::string titles = text_of(lines[at], 0, lines[at].size());
  const std::size_t ok = cells_of(titles.substr(0, titles.rfind("  OK "))).size();
  heading.width = ok - column;
  for (; at < lines.size() && !starts_with(lines[at], std::string(80, '-')); ++at) {
    const std::string lead = text_of(lines[at], 0, column);
    const bool first = heading.blocks.empty();
    const bool next =
        lead.find("LINE " + std::to_string(heading.blocks.size() + 1)) != std::string::npos;
    if (first || next) heading.blocks.emplace_back();
    Cells row;
    for (std::size_t c = column; c < column + heading.width; ++c) row.push_back(cell(lines[at], c));
    heading.blocks.back().push_back(row);
  }
  ++at;  // the rule
  return heading;
}

// One row of the grid over its lines: for each link, its name by the heading and the
// character in its column.
struct GridRow {
  Names names;
  std::string marks;
};

// `first` is the index of the row's first line; its lines are one per heading block.
// The links stand where the side line `side_first` marks them (X or .).
GridRow read_row(const std::vector<Cells>& lines, std::size_t first, const Heading& heading,
                 std::size_t side_first) {
  GridRow row;
  for (std::size_t j = 0; j < heading.blocks.size(); ++j) {
    for (std::size_t c = 0; c < heading.width; ++c) {
      const std::string mark = cell(lines[side_first + j], heading.column + c);
      if (mark != "X" && mark != ".") {
        EXPECT_EQ(mark, " ") << "column " << c << " of line " << j;
        continue;
      }
      row.names.push_back(heading.name_at(j, c));
      row.marks += cell(lines[first + j], heading.column + c);
    }
    // Every further line leads with blanks.
    if (j > 0) {
      EXPECT_EQ(text_of(lines[first + j], 0, heading.column), std::string(heading.column, ' '));
    }
  }
  return row;
}

Names marked(const GridRow& row, char mark) {
  Names out;
  for (std::size_t i = 0; i < row.names.size(); ++i) {
    if (row.marks[i] == mark) out.push_back(row.names[i]);
  }
  return out;
}

void expect_lines_fit(const std::vector<Cells>& lines, const std::string& what) {
  EXPECT_EQ(lines.size() % 66, 0U) << what << ": pages of 66 lines";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80U) << what << ", line " << i + 1;
  }
}

const char* const sides[] = {"transmit", "receive"};

// chart's bench sheet: every line fits, the heading names the mode's links in order,
// and the X marks are the links the chart opens, side for side.
TEST_F(BoardSheetRun, ChartSheetNamesTheBoardsLinksAndMarksTheOpenOnes) {
  for (const SheetBoard& board : boards_) {
    for (const auto& channel : board.channels) {
      const std::string what = board.name + " " + channel.first + "/" + channel.second;
      const json chart = chart_json(board, channel);
      const ProgramEnd run = run_program(
          {"chart", channel.first, channel.second, "--board", board.file, "--format", "sheet"});
      ASSERT_EQ(run.status, 0) << what << run.err;
      const std::vector<Cells> lines = lines_of(run.out);
      expect_lines_fit(lines, what);
      std::size_t at = 3;  // the title, the setting, a blank
      ASSERT_TRUE(starts_with(lines[at], "SIDE")) << what;
      const Heading heading = read_heading(lines, at, 18);
      EXPECT_LE(heading.blocks.size(), board.most_lines) << what;
      const Names names = mode_names(board.file, chart["mode"]);
      for (std::size_t s = 0; s < 2; ++s) {
        ASSERT_TRUE(starts_with(lines[at], s == 0 ? "TX " : "RX ")) << what;
        const GridRow row = read_row(lines, at, heading, at);
        EXPECT_EQ(row.names, names) << what;
        EXPECT_EQ(json(marked(row, 'X')), chart[sides[s]]["open"]) << what << " " << sides[s];
        EXPECT_EQ(row.marks.find_first_not_of("X."), std::string::npos) << what;
        at += heading.blocks.size();
      }
    }
  }
}

// check's sheet: the board as it is marked X under its links, and O and C under the
// links to open and to close, as the check's JSON has them.
TEST_F(BoardSheetRun, CheckSheetMarksTheBoardAsItIsAndWhatToChange) {
  for (const SheetBoard& board : boards_) {
    const auto& channel = board.channels.back();
    const std::string what = board.name + " " + channel.first + "/" + channel.second;
    const json chart = chart_json(board, channel);
    // The transmit side as the receive side's links leave it; the receive side right.
    std::string receive_links;
    for (const json& name : chart["receive"]["open"])
      receive_links += name.get<std::string>() + " ";
    const Args args{"check", channel.first, channel.second, "--board",    board.file,
                    "--tx",  receive_links, "--rx",         receive_links};
    Args json_args = args;
    json_args.insert(json_args.end(), {"--format", "json"});
    const json check = json::parse(run_program(json_args).out)["check"];
    Args sheet_args = args;
    sheet_args.insert(sheet_args.end(), {"--format", "sheet"});
    const ProgramEnd run = run_program(sheet_args);
    EXPECT_EQ(run.status, check["matches"].get<bool>() ? 0 : 1) << what << run.err;
    const std::vector<Cells> lines = lines_of(run.out);
    expect_lines_fit(lines, what);
    std::size_t at = 3;
    ASSERT_TRUE(starts_with(lines[at], "SIDE")) << what;
    const Heading heading = read_heading(lines, at, 18);
    const Names names = mode_names(board.file, chart["mode"]);
    const std::size_t k = heading.blocks.size();
    for (const char* side : sides) {
      const std::size_t side_at = at;
      ASSERT_TRUE(starts_with(lines[at], side == sides[0] ? "TX " : "RX ")) << what;
      at += k;
      ASSERT_TRUE(starts_with(lines[at], "  board now ")) << what << " " << side;
      const GridRow now = read_row(lines, at, heading, side_at);
      EXPECT_EQ(now.names, names) << what;
      EXPECT_EQ(json(marked(now, 'X')), check[side]["board_open"]) << what << " " << side;
      at += k;
      if (check[side]["matches"].get<bool>()) continue;
      ASSERT_TRUE(starts_with(lines[at], "  change")) << what << " " << side;
      const GridRow change = read_row(lines, at, heading, side_at);
      EXPECT_EQ(json(marked(change, 'O')), check[side]["to_open"]) << what << " " << side;
      EXPECT_EQ(json(marked(change, 'C')), check[side]["to_close"]) << what << " " << side;
      EXPECT_EQ(change.marks.find_first_not_of("OC "), std::string::npos) << what;
      // No letter stands beside the links' columns.
      std::size_t letters = 0;
      for (std::size_t j = 0; j < k; ++j) {
        const std::string line = text_of(lines[at + j], 0, lines[at + j].size());
        letters += static_cast<std::size_t>(
            std::count_if(line.begin(), line.end(), [](char c) { return c == 'O' || c == 'C'; }));
      }
      EXPECT_EQ(letters, change.marks.size() - static_cast<std::size_t>(std::count(
                                                   change.marks.begin(), change.marks.end(), ' ')))
          << what;
      at += k;
    }
  }
}

// plan's sheet: pages of 66 lines headed with the links' names (again where a
// channel's mode has other links), a channel's lines on one page above its last four
// lines, and each side's X marks the links the chart of that row opens.
TEST_F(BoardSheetRun, PlanSheetHeadsEveryPageWithTheLinksOfItsChannels) {
  constexpr std::size_t rows = 40;
  for (const SheetBoard& board : boards_) {
    std::string plan = "tx_mhz,rx_mhz,name\n";
    for (std::size_t i = 0; i < rows; ++i) {
      const auto& channel = board.channels[i % board.channels.size()];
      plan += channel.first + "," + channel.second + ",Channel " + std::to_string(i + 1) + "\n";
    }
    const std::string file = scratch_.write(board.name + ".csv", plan);
    std::vector<json> charts;
    for (const auto& channel : board.channels) charts.push_back(chart_json(board, channel));
    const ProgramEnd run = run_program({"plan", file, "--board", board.file, "--format", "sheet"});
    ASSERT_EQ(run.status, 0) << board.name << run.err;
    const std::vector<Cells> lines = lines_of(run.out);
    expect_lines_fit(lines, board.name);
    std::size_t channels = 0;
    std::size_t headings = 0;
    for (std::size_t page = 0; page * 66 < lines.size(); ++page) {
      const std::size_t top = page * 66;
      EXPECT_TRUE(starts_with(lines[top], "VARN CHANNEL PLAN  ")) << board.name;
      std::optional<Heading> heading;
      for (std::size_t at = top + 3; at < top + 66;) {
        if (starts_with(lines[at], "  LOC NAME ")) {
          heading = read_heading(lines, at, 32);
          ++headings;
          continue;
        }
        if (text_of(lines[at], 17, 20) != "TX ") {
          ++at;
          continue;
        }
        ASSERT_TRUE(heading) << board.name << ": a channel before the columns' heading";
        const std::size_t k = heading->blocks.size();
        const std::size_t location = std::stoul(text_of(lines[at], 0, 5));
        const json& chart = charts[(location - 1) % charts.size()];
        const std::string what = board.name + " channel " + std::to_string(location);
        // Its lines end above the page's last four, which stay blank.
        EXPECT_LE(at + 2 * k, top + 62) << what;
        for (std::size_t s = 0; s < 2; ++s) {
          EXPECT_EQ(text_of(lines[at], 17, 19), s == 0 ? "TX" : "RX") << what;
          const GridRow row = read_row(lines, at, *heading, at);
          EXPECT_EQ(row.names, mode_names(board.file, chart["mode"])) << what;
          EXPECT_EQ(json(marked(row, 'X')), chart[sides[s]]["open"]) << what << " " << sides[s];
          at += k;
        }
        ++channels;
      }
      for (std::size_t at = top + 62; at < top + 66; ++at) EXPECT_TRUE(lines[at].empty());
    }
    EXPECT_EQ(channels, rows) << board.name;
    // The two modes of two-modes take turns: a heading for each change of links.
    if (board.name == "two-modes") {
      EXPECT_GT(headings, lines.size() / 66);
    }
  }
}

// Without --board and on the board default, the sheets are the same but for the
// setting line, which names the board (and says the IF and step of the mode).
TEST_F(BoardSheetRun, TheBoardDefaultGivesTheSheetsOfNoBoard) {
  // One setting for the plan, so that one line names it.
  const std::string plan = scratch_.write("plan.csv", "tx_mhz,rx_mhz\n146.52,146.52\n147,152\n");
  for (const Args& args :
       {Args{"chart", "146.52", "--format", "sheet"},
        Args{"check", "450.0125", "460.0125", "--tx", "N9 N5", "--format", "sheet"},
        Args{"plan", plan, "--format", "sheet"}}) {
    Args on_board = args;
    on_board.insert(on_board.end(), {"--board", "default"});
    std::vector<Cells> plain = lines_of(run_program(args).out);
    std::vector<Cells> board = lines_of(run_program(on_board).out);
    ASSERT_EQ(plain.size(), board.size()) << args.front();
    const std::size_t setting = args.front() == "plan" ? 2 : 1;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (i % 66 == setting) {
        EXPECT_TRUE(starts_with(board[i], "board default, mode ")) << args.front();
      } else {
        EXPECT_EQ(board[i], plain[i]) << args.front() << " line " << i + 1;
      }
    }
  }
}

// chart's PDF: each pad, sampled on the drawn page, dark exactly where the chart opens
// its link, and under the words of the heading that name it.
TEST_F(BoardSheetRun, PdfPadsAreFilledWhereOpenUnderTheirNames) {
  if (output_of("command -v pdftotext pdftoppm").empty()) {
    GTEST_SKIP() << "poppler-utils is not installed (scripts/install_packages.sh)";
  }
  for (const SheetBoard& board : boards_) {
    const auto& channel = board.channels.back();
    const std::string what = board.name + " " + channel.first + "/" + channel.second;
    const json chart = chart_json(board, channel);
    const std::string pdf = (scratch_.path() / (board.name + ".pdf")).string();
    ASSERT_EQ(run_program({"chart", channel.first, channel.second, "--board", board.file,
                           "--format", "pdf", "--paper", "a4", "-o", pdf})
                  .status,
              0)
        << what;
    // The layout's pads, as the program lays out the same channel.
    std::ifstream in(board.file);
    const BoardFileReading reading =
        read_board_file(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(reading.board) << reading.error;
    ChannelRequest request;
    request.typed = PassInputs{std::stod(channel.first), std::stod(channel.second), 0, 0};
    const std::optional<Channel> made = make_board_channel(*reading.board, request);
    ASSERT_TRUE(made) << what;
    const std::vector<std::vector<PadPlace>> rows = chart_pdf_pads(*made, a4_paper);
    ASSERT_EQ(rows.size(), 2U) << what;

    const GreyPage page = grey_page(pdf, 1, 144, scratch_.path() / board.name);
    ASSERT_FALSE(page.pixels.empty()) << what;
    const std::vector<PdfWord> words = page_words(pdf, 1);
    // The heading's words: from the column titles (SIDE) down to the first pads.
    const auto side =
        std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "SIDE"; });
    ASSERT_NE(side, words.end()) << what;
    const double heading_top = side->y_min - 1;
    const double heading_bottom = rows[0].front().y_pt - 6;
    // Each line of pads under its block of the heading, the second's led by LINE 2 ...
    std::vector<double> block_tops{heading_top};
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
      if (words[i].text == "LINE" && words[i].y_min > heading_top &&
          words[i].y_min < heading_bottom)
        block_tops.push_back(words[i].y_min - 1);
    }
    std::sort(block_tops.begin(), block_tops.end());
    block_tops.push_back(heading_bottom);
    const Names names = mode_names(board.file, chart["mode"]);
    double first_pad = rows[0].front().x_pt;
    double last_pad = first_pad;
    for (const PadPlace& pad : rows[0]) {
      first_pad = std::min(first_pad, pad.x_pt);
      last_pad = std::max(last_pad, pad.x_pt);
    }
    for (std::size_t r = 0; r < 2; ++r) {
      const Names open = json_names(chart[sides[r]]["open"]);
      ASSERT_EQ(rows[r].size(), names.size()) << what;
      std::vector<double> line_ys;  // the pads' lines, from the top
      for (const PadPlace& pad : rows[r]) {
        if (line_ys.empty() || pad.y_pt > line_ys.back() + 1) line_ys.push_back(pad.y_pt);
      }
      ASSERT_EQ(line_ys.size() + 1, block_tops.size()) << what;
      for (std::size_t i = 0; i < rows[r].size(); ++i) {
        const PadPlace& pad = rows[r][i];
        const bool expected = std::find(open.begin(), open.end(), names[i]) != open.end();
        EXPECT_EQ(page.at(pad.x_pt, pad.y_pt) < 128, expected)
            << what << " " << sides[r] << " " << names[i];
        // The name over the pad: of its line's block, the word of the first row that
        // starts at the pad or last before it, then the words centred over it below.
        const std::size_t line = static_cast<std::size_t>(
            std::find_if(line_ys.begin(), line_ys.end(),
                         [&](double y) { return std::abs(y - pad.y_pt) < 1; }) -
            line_ys.begin());
        // Left of the pads stand the titles of the columns and LINE 2, right of them OK.
        std::vector<const PdfWord*> block;
        for (const PdfWord& word : words) {
          if (word.y_min > block_tops[line] && word.y_min < block_tops[line + 1] &&
              word.x_min > first_pad - 8 && word.x_min < last_pad + 4) {
            block.push_back(&word);
          }
        }
        ASSERT_FALSE(block.empty()) << what;
        double first_row = block.front()->y_min;
        for (const PdfWord* word : block) first_row = std::min(first_row, word->y_min);
        const PdfWord* title = nullptr;
        for (const PdfWord* word : block) {
          if (std::abs(word->y_min - first_row) < 1 && word->x_min <= pad.x_pt &&
              (title == nullptr || word->x_min > title->x_min)) {
            title = word;
          }
        }
        std::string name = title != nullptr ? title->text : "";
        std::sort(block.begin(), block.end(),
                  [](const PdfWord* a, const PdfWord* b) { return a->y_min < b->y_min; });
        for (const PdfWord* word : block) {
          if (std::abs(word->y_min - first_row) >= 1 && std::abs(word->x_centre() - pad.x_pt) < 4) {
            name += word->text;
          }
        }
        EXPECT_EQ(name, names[i]) << what << " pad " << i;
      }
    }
  }
}

}  // namespace
}  // namespace varn
