#include "app/formats/plan_sheet.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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
