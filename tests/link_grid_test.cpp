#include "app/formats/link_grid.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/formats/sheet_grid.hpp"

namespace varn {
namespace {

using Names = std::vector<std::string>;

// "N" and 3 give N2 N1 N0.
Names numbered(const std::string& stem, int count) {
  Names out;
  for (int i = count - 1; i >= 0; --i) out.push_back(stem + std::to_string(i));
  return out;
}

Names joined(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A side with these names, its digits alternating 1 and 0 from the first.
struct Side {
  Names n;
  Names a;
  SideLinks links() const {
    const auto digits = [](std::size_t count) {
      std::string out;
      for (std::size_t i = 0; i < count; ++i) out += i % 2 == 0 ? '1' : '0';
      return BitString(out);
    };
    return SideLinks(LinkField{digits(n.size()), n}, LinkField{digits(a.size()), a}, '1');
  }
};

// The lines as the number of links on each.
std::vector<std::size_t> line_counts(const LinkGrid& grid) {
  std::vector<std::size_t> out;
  for (const GridLine& line : grid.lines()) out.push_back(line.count);
  return out;
}

std::vector<std::vector<std::string>> headings(const LinkGrid& grid) {
  std::vector<std::vector<std::string>> out;
  for (std::size_t j = 0; j < grid.lines().size(); ++j) out.push_back(grid_heading(grid, j));
  return out;
}

TEST(LinkGrid, TheDialoguesLinksOnOneLineUnderTheirFieldsTitles) {
  const SideLinks links = SideLinks::of_dialogue(BitString("1000110010"), BitString("100001"));
  const LinkGrid grid(links);
  ASSERT_EQ(line_counts(grid), std::vector<std::size_t>{16});
  EXPECT_EQ(grid.width(), 32U);
  EXPECT_EQ(headings(grid), (std::vector<std::vector<std::string>>{
                                {"N                    A", "9 8 7 6 5 4 3 2 1 0  5 4 3 2 1 0"}}));
  EXPECT_EQ(grid_marks(links, grid.lines()[0]), "X . . . X X . . X .  X . . . . X");
  const std::string letters = change_letters(links, {"N8", "A0"}, {"N9"});
  EXPECT_EQ(grid_changes(letters, grid.lines()[0]), "C O                            O");
}

// Where a side's links break into lines: as few lines as hold them, between the fields
// first, then between groups, then inside one as evenly as can be; never more than
// 16 links or 32 columns a line.
TEST(LinkGrid, LinesBreakBetweenFieldsThenGroupsThenEvenly) {
  const Names bcd24{"HK8", "HK4", "HK2", "HK1", "TK8", "TK4", "TK2", "TK1", "K8", "K4", "K2", "K1",
                    "H8",  "H4",  "H2",  "H1",  "T8",  "T4",  "T2",  "T1",  "U8", "U4", "U2", "U1"};
  const struct {
    const char* what;
    Side side;
    std::vector<std::size_t> counts;
  } cases[] = {
      {"one field of 16", {numbered("N", 16), {}}, {16}},
      {"one field of 17, evenly", {numbered("N", 17), {}}, {9, 8}},
      {"one field of 32", {numbered("N", 32), {}}, {16, 16}},
      {"N 12 and A 7: the fields part", {numbered("N", 12), numbered("A", 7)}, {12, 7}},
      {"N 16 and A 16", {numbered("N", 16), numbered("A", 16)}, {16, 16}},
      // Two lines hold it only with 16 N links on the first.
      {"N 24 and A 8", {numbered("N", 24), numbered("A", 8)}, {16, 16}},
      {"six BCD digits: three a line", {bcd24, {}}, {12, 12}},
      {"the widest board", {numbered("N", 32), numbered("A", 32)}, {16, 16, 16, 16}},
      {"one link", {{"K"}, {}}, {1}},
  };
  for (const auto& c : cases) {
    const SideLinks links = c.side.links();
    const LinkGrid grid(links);
    EXPECT_EQ(line_counts(grid), c.counts) << c.what;
    std::size_t next = 0;
    for (const GridLine& line : grid.lines()) {
      EXPECT_EQ(line.first, next) << c.what;
      next += line.count;
      EXPECT_LE(line.width(), LinkGrid::max_width) << c.what;
      // The gap between the fields, where both stand on the line.
      const std::size_t n_count = c.side.n.size();
      const bool both = line.first < n_count && n_count < line.first + line.count;
      EXPECT_EQ(line.a_from, both ? n_count - line.first : 0) << c.what;
      EXPECT_EQ(grid_marks(links, line).size(), line.width()) << c.what;
    }
    EXPECT_EQ(next, links.size()) << c.what;
  }
}

// Each link's mark in its column (GridLine::column), blanks between: over fields of
// every size from none to 32, both open digits and many digit patterns, on every line.
TEST(LinkGrid, MarksStandInTheirColumnsOnEveryLine) {
  std::uint32_t state = 7;
  for (const int n_count : {1, 3, 10, 16, 17, 24, 32}) {
    for (const int a_count : {0, 1, 6, 7, 16, 32}) {
      const Names n = numbered("N", n_count);
      const Names a = numbered("A", a_count);
      for (const char open : {'1', '0'}) {
        for (int pattern = 0; pattern < 8; ++pattern) {
          const auto digits = [&state](std::size_t count) {
            std::string out;
            for (std::size_t i = 0; i < count; ++i) {
              state = state * 1103515245U + 12345U;
              out += (state >> 16U) % 2 == 0 ? '0' : '1';
            }
            return BitString(out);
          };
          const SideLinks links(LinkField{digits(n.size()), n}, LinkField{digits(a.size()), a},
                                open);
          const LinkGrid grid(links);
          for (const GridLine& line : grid.lines()) {
            std::string expected(line.width(), ' ');
            for (std::size_t k = 0; k < line.count; ++k) {
              expected[line.column(k)] = links[line.first + k].open ? 'X' : '.';
            }
            std::string marks = "lead";
            append_grid_marks(marks, links, line);
            EXPECT_EQ(marks, "lead" + expected) << n_count << " " << a_count << " " << line.first;
          }
        }
      }
    }
  }
}

TEST(LinkGrid, HeadingsTitledByStemOrNamesWrittenDownwards) {
  const struct {
    const char* what;
    Side side;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"endings of two digits stand at the foot",
       {{"S14", "S13", "S12", "S11", "S10", "S9", "S8", "S7", "S6", "S5", "S4", "S3", "S2", "S1"},
        {}},
       {{"S", "1 1 1 1 1", "4 3 2 1 0 9 8 7 6 5 4 3 2 1"}}},
      {"a stem per group",
       {{"M8", "M4", "M2", "M1", "C8", "C4", "C2", "C1"}, {}},
       {{"M       C", "8 4 2 1 8 4 2 1"}}},
      {"a line after the first titles its own groups",
       {numbered("N", 12), numbered("A", 7)},
       {{"N", "1 1", "1 0 9 8 7 6 5 4 3 2 1 0"}, {"A", "6 5 4 3 2 1 0"}}},
      {"an ending that is no number is the last character",
       {{"TXA", "TXB", "TXC"}, {}},
       {{"TX", "A B C"}}},
      {"a stem wider than its group: every name written",
       {{"LOCK", "MUTE", "PTT", "D1"}, {}},
       {{"L M P D", "O U T 1", "C T T", "K E"}}},
      {"a name of digits alone has no stem", {{"2", "1"}, {"A0"}}, {{"2 1  A", "     0"}}},
      {"a long name keeps 7 characters and the mark",
       {{"ABCDEFGHIJ", "K"}, {}},
       {{"A K", "B", "C", "D", "E", "F", "G", "~"}}},
      {"letters of two bytes are one character each",
       {{"Ü1", "Ü2", "ÄB"}, {}},
       {{"Ü   Ä", "1 2 B"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(headings(LinkGrid(c.side.links())), c.rows) << c.what;
  }
}

TEST(LinkGrid, FitsTheSameNamesWhereverTheyAreHeld) {
  const Side wide{numbered("N", 20), {}};
  const LinkGrid grid(wide.links());
  const Side same{numbered("N", 20), {}};  // the names held elsewhere
  EXPECT_TRUE(grid.fits(same.links()));
  EXPECT_FALSE(grid.fits(Side{numbered("N", 19), {}}.links()));
  EXPECT_FALSE(grid.fits(Side{numbered("M", 20), {}}.links()));
  // One name other than the grid's, in its last character or in its length.
  for (const std::string& other :
       {std::string("N9"), std::string("N18"), std::string("N0x"), std::string("N")}) {
    Names names = numbered("N", 20);
    names.back() = other;
    EXPECT_FALSE(grid.fits(Side{names, {}}.links())) << other;
  }
  // The same names parted otherwise between the fields.
  const Names all = joined(numbered("N", 10), numbered("A", 6));
  EXPECT_FALSE(
      LinkGrid(Side{Names(all.begin(), all.begin() + 9), Names(all.begin() + 9, all.end())}.links())
          .fits(SideLinks::of_dialogue(BitString("0000000000"), BitString("000000"))));
  EXPECT_TRUE(LinkGrid(Side{numbered("N", 10), numbered("A", 6)}.links())
                  .fits(SideLinks::of_dialogue(BitString("0000000000"), BitString("000000"))));
  // A grid of the dialogue's own tables: their links fit it, so do the same names held
  // elsewhere, and as many links of other names do not.
  const SideLinks dialogue = SideLinks::of_dialogue(BitString("1000110010"), BitString("100001"));
  const LinkGrid of_dialogue(dialogue);
  EXPECT_TRUE(of_dialogue.fits(dialogue));
  EXPECT_TRUE(of_dialogue.fits(Side{numbered("N", 10), numbered("A", 6)}.links()));
  EXPECT_FALSE(of_dialogue.fits(Side{numbered("M", 10), numbered("A", 6)}.links()));
  EXPECT_FALSE(of_dialogue.fits(Side{numbered("N", 10), numbered("B", 6)}.links()));
}

}  // namespace
}  // namespace varn
