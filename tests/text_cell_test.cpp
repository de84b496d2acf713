#include "app/formats/text_cell.hpp"

#include <gtest/gtest.h>

namespace varn {
namespace {

TEST(TextCell, CountsCharactersAndNeverCutsOne) {
  EXPECT_EQ(left_cell("abc", 5), "abc  ");
  EXPECT_EQ(left_cell("abcdef", 4), "abcd");
  EXPECT_EQ(left_cell("T\xC3\xBCr 2", 6), "T\xC3\xBCr 2 ");  // "Tür 2": 5 characters, 6 bytes
  EXPECT_EQ(left_cell("\xC3\x96\xC3\x96\xC3\x96", 2), "\xC3\x96\xC3\x96");  // "ÖÖÖ"
  EXPECT_EQ(left_cell("", 2), "  ");
  EXPECT_EQ(right_cell("7", 3), "  7");
  EXPECT_EQ(right_cell("146.52", 6), "146.52");
  EXPECT_EQ(right_cell("146.5125", 6), "146.5~");
  EXPECT_EQ(right_cell("\xC3\x96\xC3\x96\xC3\x96", 2), "\xC3\x96~");
  EXPECT_EQ(left_cell("two\nlines\t", 12), "two lines   ");
  EXPECT_EQ(right_cell("a\rb", 4), " a b");
}

}  // namespace
}  // namespace varn
