#include "app/formats/plan_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/formats/sheet_grid.hpp"

namespace varn {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The marks of a channel line read back as digits: X is 1, . is 0.
std::string marks_as_bits(const std::string& line, std::size_t first, std::size_t count) {
  std::string bits;
  for (std::size_t i = 0; i < count; ++i) bits += line.at(first + 2 * i) == 'X' ? '1' : '0';
  return bits;
}

constexpr std::size_t n_column = 32;  // from 0: where the N9 mark stands
constexpr std::size_t a_column = 53;

SheetHead head(const std::string& source) {
  return {{source, "/bench/" + source, "2024-05-01"}, "mode Step5k"};
}

SheetSide side(std::string_view name, std::string_view n, std::string_view a,
               std::string notes = "") {
  return {name, "146.52", SideLinks::of_dialogue(BitString(n), BitString(a)), std::move(notes)};
}

TEST(PlanSheet, PagesOf66LinesWithTheirHeadersAndChannelsKeptWhole) {
  std::string out;
  PlanSheet sheet(head("radio.csv"), out);
  const int channels = 70;  // three pages of channels
  for (int i = 0; i < channels; ++i) {
    sheet.add_channel(i + 1, "a name much too long", side("TX", "1000110010", "100001"),
                      side("RX", "0000000001", "000000"));
  }
  for (int i = 0; i < 60; ++i) sheet.add_text("summary line " + std::to_string(i));
  sheet.finish();

  const std::vector<std::string> lines = lines_of(out);
  ASSERT_EQ(lines.size() % PlanSheet::page_lines, 0U);
  const std::size_t pages = lines.size() / PlanSheet::page_lines;
  EXPECT_EQ(pages, 4U);  // 28 channels a page; the text goes on where they end
  int channel_lines = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), PlanSheet::width) << "line " << i + 1;
    const std::size_t page = i / PlanSheet::page_lines;
    if (i % PlanSheet::page_lines == 0) {
      EXPECT_TRUE(lines[i].starts_with("VARN CHANNEL PLAN  radio.csv")) << lines[i];
      EXPECT_TRUE(lines[i].ends_with("PAGE " + std::to_string(page + 1))) << lines[i];
    } else {
      EXPECT_EQ(lines[i].find("VARN CHANNEL PLAN"), std::string::npos) << "line " << i + 1;
    }
    if (lines[i].find(" TX ") != std::string::npos) {
      ++channel_lines;
      // Its receive line follows on the same page.
      ASSERT_LT((i + 1) / PlanSheet::page_lines, pages);
      EXPECT_EQ((i + 1) / PlanSheet::page_lines, page);
      EXPECT_NE(lines[i + 1].find(" RX "), std::string::npos);
    }
  }
  EXPECT_EQ(channel_lines, channels);
}

TEST(PlanSheet, MarksStandUnderTheirLinks) {
  const char* patterns[][2] = {{"1000110010", "100001"},
                               {"0000000000", "000000"},
                               {"1111111111", "111111"},
                               {"0101010101", "010101"},
                               {"0000000001", "100000"}};
  for (const auto& pattern : patterns) {
    std::string out;
    PlanSheet sheet(head("t"), out);
    sheet.add_channel(7, "x", side("TX", pattern[0], pattern[1], "off-raster step"),
                      side("RX", pattern[1] + std::string("0000"), pattern[1]));
    sheet.finish();
    const std::vector<std::string> lines = lines_of(out);
    const std::string& tx = lines.at(6);
    EXPECT_EQ(marks_as_bits(tx, n_column, 10), pattern[0]) << tx;
    EXPECT_EQ(marks_as_bits(tx, a_column, 6), pattern[1]) << tx;
    // The column titles stand over the marks.
    EXPECT_EQ(lines.at(4).substr(n_column, 19), "9 8 7 6 5 4 3 2 1 0");
    EXPECT_EQ(lines.at(4).substr(a_column, 11), "5 4 3 2 1 0");
    EXPECT_TRUE(tx.ends_with("[ ] off-raster+")) << tx;
  }
}

// The marks say which links are open, not which digits are 1: on a board whose
// links stand for 0 where present, X stands over every 0.
TEST(PlanSheet, MarksFollowTheOpenDigitOfTheLinks) {
  std::string out;
  PlanSheet sheet(head("t"), out);
  const SideLinks links(LinkField{BitString("1000110010"), dialogue_n_names()},
                        LinkField{BitString("100001"), dialogue_a_names()}, '0');
  sheet.add_channel(1, "x", {"TX", "146.52", links, ""}, {"RX", "146.52", links, ""});
  sheet.finish();
  const std::vector<std::string> lines = lines_of(out);
  const std::string& tx = lines.at(6);
  EXPECT_EQ(marks_as_bits(tx, n_column, 10), "0111001101") << tx;
  EXPECT_EQ(marks_as_bits(tx, a_column, 6), "011110") << tx;
}

// Links of a board with 20 N links and no A field: two lines of marks a side.
struct WideLinks {
  std::vector<std::string> names;
  WideLinks() {
    for (int i = 19; i >= 0; --i) names.push_back("N" + std::to_string(i));
  }
  [[nodiscard]] SideLinks links(const std::string& digits) const {
    return SideLinks(LinkField{BitString(digits), names}, LinkField{}, '1');
  }
};

std::string random_digits(std::mt19937_64& random, std::size_t count) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) digits += random() % 2 == 0 ? '0' : '1';
  return digits;
}

// A line whose texts are all printable ASCII that fits is set in place; any other is
// made cell by cell, a control character blanked. Texts with control characters
// where their twins have blanks must give the same sheet: random channels, with
// texts too long for their cells, sides that do not transmit, sides of two lines.
TEST(PlanSheet, TextsWithControlCharactersGiveTheLinesOfTheirBlankedTwins) {
  std::mt19937_64 random(66);
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  const auto text = [&](std::size_t length, const char* letters) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += letters[pick(std::strlen(letters))];
    return out;
  };
  const WideLinks wide;
  const char* const notes[] = {"", "band", "off-raster step", "receive-only band duplicate"};
  std::string plain_out;
  std::string control_out;
  PlanSheet plain_sheet(head("t"), plain_out);
  PlanSheet control_sheet(head("t"), control_out);
  for (int i = 0; i < 400; ++i) {
    const bool is_wide = pick(8) == 0;
    const auto side_of = [&](std::string_view name) {
      SheetSide side{name, text(1 + pick(13), "0123456789."),
                     is_wide ? wide.links(random_digits(random, 20))
                             : SideLinks::of_dialogue(BitString(random_digits(random, 10)),
                                                      BitString(random_digits(random, 6))),
                     notes[pick(std::size(notes))]};
      return side;
    };
    SheetSide transmit = side_of("TX");
    transmit.exists = pick(6) != 0;
    const SheetSide receive = side_of("RX");
    const std::int64_t location = pick(4) == 0 ? static_cast<std::int64_t>(pick(2'000'000)) : i;
    const std::string name = text(pick(6), "abcXYZ- ") + " " + text(pick(5), "0123 ");
    const std::string setting = text(pick(8), "IF21.4 ") + " " + text(pick(9), "5k ");
    std::string control_name = name;
    std::string control_setting = setting;
    std::replace(control_name.begin(), control_name.end(), ' ', '\t');
    std::replace(control_setting.begin(), control_setting.end(), ' ', '\x01');
    plain_sheet.add_channel(location, name, transmit, receive, setting);
    control_sheet.add_channel(location, control_name, transmit, receive, control_setting);
  }
  plain_sheet.finish();
  control_sheet.finish();
  EXPECT_TRUE(plain_out == control_out);
  EXPECT_GT(lines_of(plain_out).size(), 800U);
}

// Each page heads its columns with the links of its channels, whose heading is made
// once for them: channels of two boards taking turns over many pages.
TEST(PlanSheet, EveryPageHeadsTheLinksOfItsChannels) {
  const WideLinks wide;
  const SideLinks dialogue = SideLinks::of_dialogue(BitString("1000110010"), BitString("100001"));
  const SideLinks board = wide.links("10000000000000000001");
  // The heading over a sheet's first channel: the lines from the setting's to it.
  const auto heading_of = [](const std::vector<std::string>& lines, std::size_t from) {
    std::vector<std::string> rows;
    for (std::size_t i = from; lines.at(i).find(" TX ") == std::string::npos; ++i) {
      rows.push_back(lines.at(i));
    }
    return rows;
  };
  const auto alone = [&](const SideLinks& links) {
    std::string out;
    PlanSheet sheet(head("t"), out);
    sheet.add_channel(1, "x", {"TX", "146.52", links, ""}, {"RX", "146.52", links, ""});
    sheet.finish();
    return heading_of(lines_of(out), 3);
  };
  const std::vector<std::string> dialogue_heading = alone(dialogue);
  const std::vector<std::string> board_heading = alone(board);
  ASSERT_NE(dialogue_heading, board_heading);

  std::string out;
  PlanSheet sheet(head("t"), out);
  for (int i = 0; i < 200; ++i) {
    const SideLinks& links = (i / 45) % 2 == 0 ? dialogue : board;
    sheet.add_channel(i, "x", {"TX", "146.52", links, ""}, {"RX", "146.52", links, ""});
  }
  sheet.finish();
  const std::vector<std::string> lines = lines_of(out);
  for (std::size_t page = 0; page * PlanSheet::page_lines < lines.size(); ++page) {
    const std::size_t first = page * PlanSheet::page_lines;
    const std::vector<std::string> heading = heading_of(lines, first + 3);
    // The first channel's marks tell its links: the board's has no A field.
    const bool on_board = lines.at(first + 3 + heading.size()).find("[ ]") < 60;
    EXPECT_EQ(heading, on_board ? board_heading : dialogue_heading) << "page " << page + 1;
  }
}

// Each page's first line is the title line of its number, made once for every number of
// so many digits: over pages 1 to 105, a title that fits and one cut to the line.
TEST(PlanSheet, EveryPageIsTitledWithItsNumber) {
  for (const std::string& source : {std::string("radio.csv"), std::string(90, 'r')}) {
    std::string out;
    PlanSheet sheet(head(source), out);
    for (int i = 0; i < 105 * 56; ++i) sheet.add_text("summary line");
    sheet.finish();
    const std::vector<std::string> lines = lines_of(out);
    ASSERT_EQ(lines.size(), 105 * PlanSheet::page_lines);
    for (std::size_t page = 1; page <= 105; ++page) {
      EXPECT_EQ(lines[(page - 1) * PlanSheet::page_lines],
                page_title_line("VARN CHANNEL PLAN  " + source, "2024-05-01", page, 80));
    }
  }
}

TEST(PlanSheet, AnEmptyPlanIsOneHeadedPage) {
  std::string out;
  PlanSheet sheet(head("empty.csv"), out);
  sheet.finish();
  const std::vector<std::string> lines = lines_of(out);
  ASSERT_EQ(lines.size(), PlanSheet::page_lines);
  EXPECT_TRUE(lines[0].ends_with("PAGE 1"));
}

}  // namespace
}  // namespace varn
