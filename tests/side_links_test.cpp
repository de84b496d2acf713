/*
 * Checks how the digits of one side, N and then A, become named links that are open or closed, and
 * how two such sides are compared. Which digit means open belongs to the board: it is 1 for the
 * dialogue's links and 0 for the board made here. The comparison therefore goes by open or closed
 * and not by the digit.
 */
#include "calc/links/side_links.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calc/links/board_check.hpp"

namespace varn {
namespace {

using Names = std::vector<std::string_view>;

// A board whose links are present for 1: open where the digit is 0, names its own.
const std::array<std::string, 4> bcd_names{"D8", "D4", "D2", "D1"};
const std::array<std::string, 2> swallow_names{"S2", "S1"};

// The last argument is the digit of an open link, so "0110" leaves D8 and D1 open.
SideLinks board_side(std::string_view n, std::string_view a) {
  return SideLinks(LinkField{BitString(n), bcd_names}, LinkField{BitString(a), swallow_names}, '0');
}

// N comes before A and each counts down to 0, so "1000110010" opens N9, N5, N4 and N1, and
// "100001" opens A5 and A0.
TEST(SideLinks, TheDialoguesLinksInOrderOpenWhereOne) {
  const SideLinks links = SideLinks::of_dialogue(BitString("1000110010"), BitString("100001"));
  ASSERT_EQ(links.size(), 16U);
  std::string names;
  std::string digits;
  for (std::size_t i = 0; i < links.size(); ++i) {
    names += std::string(links[i].name) + " ";
    digits += links[i].digit;
    EXPECT_EQ(links[i].open, links[i].digit == '1') << i;
  }
  EXPECT_EQ(names, "N9 N8 N7 N6 N5 N4 N3 N2 N1 N0 A5 A4 A3 A2 A1 A0 ");
  EXPECT_EQ(digits, "1000110010100001");
  EXPECT_EQ(links.open_names(), (Names{"N9", "N5", "N4", "N1", "A5", "A0"}));
  EXPECT_EQ(field_heading(links.n()), "N9..N0");
  EXPECT_EQ(field_heading(links.a()), "A5..A0");
}

TEST(SideLinks, ABoardsOwnNamesAndOpenDigit) {
  const SideLinks links = board_side("0110", "10");
  EXPECT_EQ(links.open_names(), (Names{"D8", "D1", "S1"}));
  EXPECT_TRUE(links.has_a());
  EXPECT_EQ(field_heading(links.n()), "D8..D1");
  // D4 has the digit 1, which is a closed link on this board.
  EXPECT_FALSE(links[1].open);
  EXPECT_EQ(links[1].digit, '1');

  // A field of a single link has its bare name as heading, without a range, and a field left out
  // has an empty one.
  const std::array<std::string, 1> one{"K"};
  const SideLinks single(LinkField{BitString("0"), one}, LinkField{}, '1');
  EXPECT_FALSE(single.has_a());
  EXPECT_EQ(single.size(), 1U);
  EXPECT_EQ(field_heading(single.n()), "K");
  EXPECT_EQ(field_heading(single.a()), "");
}

TEST(SideLinks, CheckNamesTheLinksToOpenAndCloseByWhetherTheyAreOpen) {
  struct Case {
    const char* what;
    const char *needed_n, *needed_a, *board_n, *board_a;
    Names to_open, to_close;
  };
  // Digit 0 is an open link here: a needed 0 over a board's 1 is a link to open.
  const Case cases[] = {
      {"the same", "0110", "10", "0110", "10", {}, {}},
      {"one to open", "0110", "10", "1110", "10", {"D8"}, {}},
      {"one to close", "0110", "10", "0110", "00", {}, {"S2"}},
      {"both", "0110", "10", "1100", "10", {"D8"}, {"D2"}},
  };
  for (const Case& c : cases) {
    // The needed side goes first and the board second; exchanged, the two lists would trade
    // places. In the last case 0110 is needed over 1100: D8 is closed and must be opened, D2 is
    // open and must be closed.
    const SideCheck check =
        check_side(board_side(c.needed_n, c.needed_a), board_side(c.board_n, c.board_a));
    EXPECT_EQ(check.to_open, c.to_open) << c.what;
    EXPECT_EQ(check.to_close, c.to_close) << c.what;
    EXPECT_EQ(check.matches, c.to_open.empty() && c.to_close.empty()) << c.what;
  }
}

}  // namespace
}  // namespace varn
