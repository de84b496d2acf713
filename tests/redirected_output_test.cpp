#include "console/screen/redirected_output.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

TEST(RedirectedOutput, LineFitCountsFromTheLastLineEndAndNothingWraps) {
  RedirectedOutput out;
  out.write_item(std::string(70, 'a'));
  out.write_item(std::string(10, 'b'));  // exactly up to column 80: fits
  out.write_item("");                    // an empty item never ends the line
  out.write_item("c");                   // column 81: the line ends first
  EXPECT_EQ(out.take(), std::string(70, 'a') + std::string(10, 'b') + "\r\nc");

  out.end_line();
  out.write_item(std::string(100, 'd'));  // longer than a row: no line end inside
  out.write_item("e");
  EXPECT_EQ(out.take(), "\r\n" + std::string(100, 'd') + "\r\ne");
}

TEST(RedirectedOutput, TextWithoutLineFitRunsOn) {
  RedirectedOutput out;
  out.write_item(std::string(79, 'p'));
  out.write_text("? ");  // a prompt's tail: never preceded by a line end
  out.write_item("x");   // but the next item sees column 82
  EXPECT_EQ(out.take(), std::string(79, 'p') + "? \r\nx");
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace varn
