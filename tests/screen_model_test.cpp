/*
 * Checks a model of a text screen with 25 rows of 80 columns, both counted from 1. The tests place
 * the cursor with locate, write, and read back the cursor and the text of the rows. Column 81
 * stands for a full row whose line has not ended yet, and an item too wide for the rest of its row
 * starts on the next one. Line ends scroll rows 1 to 24, while row 25 stays as it is.
 */
#include "console/screen/screen_model.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

TEST(ScreenModel, ItemThatDoesNotFitStartsOnTheNextRow) {
  struct Case {
    int start_column;
    int row_after;
    int column_after;
  };
  // Three characters from column 78 fill 78 to 80 and leave the cursor at 81. From 79 they would
  // need column 81, so they go to row 2, columns 1 to 3.
  for (const Case& c : {Case{78, 1, 81}, Case{79, 2, 4}}) {
    ScreenModel screen;
    ASSERT_TRUE(screen.locate(1, c.start_column));
    screen.write_item(" 7 ");
    EXPECT_EQ(screen.cursor_row(), c.row_after) << "from column " << c.start_column;
    EXPECT_EQ(screen.cursor_column(), c.column_after) << "from column " << c.start_column;
  }
}

// Had the cursor moved on with the 80th character, the line end would lead to row 3 and leave row
// 2 empty.
TEST(ScreenModel, EightyCharactersAndALineEndLeaveNoEmptyRow) {
  ScreenModel screen;
  screen.write_item(std::string(80, 'x'));
  EXPECT_EQ(screen.cursor_column(), 81);
  screen.end_line();
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModel, EmptyItemAtPendingColumnDoesNotEndTheLine) {
  ScreenModel screen;
  screen.write_item(std::string(80, 'x'));
  // Nothing is to be written, so it fits even at column 81; a test of the column alone would end
  // the line here.
  screen.write_item("");
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 81);
  screen.end_line();
  EXPECT_EQ(screen.cursor_row(), 2);
}

TEST(ScreenModel, LineEndOnRows24And25ScrollsTheTextAreaOnly) {
  for (int start_row : {24, 25}) {
    ScreenModel screen;
    ASSERT_TRUE(screen.locate(1, 1));
    screen.write_item("first");
    ASSERT_TRUE(screen.locate(2, 1));
    screen.write_item("second");
    ASSERT_TRUE(screen.locate(25, 1));
    screen.write_item("status");
    ASSERT_TRUE(screen.locate(24, 1));
    screen.write_item("bottom");
    // From row 24 or row 25 the result is the same: "first" is lost, "second" moves to row 1,
    // "bottom" to row 23, and the cursor lands on the blank row 24.
    ASSERT_TRUE(screen.locate(start_row, 10));
    screen.end_line();
    EXPECT_EQ(screen.cursor_row(), 24) << "from row " << start_row;
    EXPECT_EQ(screen.cursor_column(), 1);
    EXPECT_EQ(screen.row_text(1).substr(0, 6), "second");
    EXPECT_EQ(screen.row_text(23).substr(0, 6), "bottom");
    EXPECT_EQ(screen.row_text(24), std::string(80, ' '));
    EXPECT_EQ(screen.row_text(25).substr(0, 6), "status");
    EXPECT_EQ(screen.scroll_count(), 1U);
  }
}

TEST(ScreenModel, ClearBlanksRow25AndHomesTheCursor) {
  ScreenModel screen;
  ASSERT_TRUE(screen.locate(25, 80));
  screen.write_char('z');
  screen.clear();
  EXPECT_EQ(screen.row_text(25), std::string(80, ' '));
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModel, LocateAcceptsOnlyCellsOnTheScreen) {
  struct Case {
    int row, column;
    bool accepted;
  };
  for (const Case& c :
       {Case{25, 1, true}, Case{1, 80, true}, Case{0, 1, false}, Case{26, 1, false},
        Case{1, 0, false}, Case{1, 81, false}, Case{-1, 1, false}, Case{256, 1, false}}) {
    ScreenModel screen;
    // A starting place away from the corner, so that a refused call that still moved the cursor
    // would show.
    ASSERT_TRUE(screen.locate(3, 3));
    EXPECT_EQ(screen.locate(c.row, c.column), c.accepted) << c.row << "," << c.column;
    if (!c.accepted) {
      EXPECT_EQ(screen.cursor_row(), 3);
      EXPECT_EQ(screen.cursor_column(), 3);
    }
  }
}

TEST(ScreenModel, LongItemStartsAtColumnOneAndRunsOn) {
  ScreenModel screen;
  ASSERT_TRUE(screen.locate(1, 5));
  // Only 76 columns are left from column 5, so row 1 stays blank; 80 characters fill row 2 and the
  // other 20 end in row 3 at column 20.
  screen.write_item(std::string(100, 'y'));
  EXPECT_EQ(screen.row_text(1), std::string(80, ' '));
  EXPECT_EQ(screen.row_text(2), std::string(80, 'y'));
  EXPECT_EQ(screen.row_text(3).substr(0, 21), std::string(20, 'y') + " ");
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 21);
}

}  // namespace
}  // namespace varn
