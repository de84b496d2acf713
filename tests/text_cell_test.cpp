#include "app/formats/text_cell.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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

// Plain ASCII, what nearly every cell holds, a column a byte: every length around the
// width, cut or padded, after what the line already holds.
TEST(TextCell, PlainTextOfEveryLengthAroundTheWidth) {
  const std::string letters = "abcdefghijkl";
  for (std::size_t width = 1; width <= 10; ++width) {
    for (std::size_t length = 0; length <= letters.size(); ++length) {
      const std::string text = letters.substr(0, length);
      const std::string padding(width > length ? width - length : 0, ' ');
      std::string left = "|";
      append_left_cell(left, text, width);
      EXPECT_EQ(left, "|" + letters.substr(0, std::min(length, width)) + padding) << text << width;
      std::string right = "|";
      append_right_cell(right, text, width);
      EXPECT_EQ(right,
                length <= width ? "|" + padding + text : "|" + letters.substr(0, width - 1) + "~")
          << text << width;
    }
  }
}

// A byte other than printable ASCII anywhere in the text, inside the cell or past it,
// sets the cell character by character: a character's later bytes stay with it, a
// control is blanked, after what the line already holds.
TEST(TextCell, ATextNotAllPlainIsSetByCharacters) {
  const struct {
    std::string_view text;
    std::size_t width;
    std::string left;
    std::string right;
  } cases[] = {
      {"abc\x80", 3, "abc\x80", "abc\x80"},  {"ab\xC3\x96", 3, "ab\xC3\x96", "ab\xC3\x96"},
      {"a\tb", 4, "a b ", " a b"},           {"abcd\x07", 3, "abc", "ab~"},
      {"x\xC3\x96yz", 2, "x\xC3\x96", "x~"}, {"\x7F", 2, "  ", "  "},
  };
  for (const auto& c : cases) {
    std::string left = "|";
    append_left_cell(left, c.text, c.width);
    EXPECT_EQ(left, "|" + c.left) << c.text;
    std::string right = "|";
    append_right_cell(right, c.text, c.width);
    EXPECT_EQ(right, "|" + c.right) << c.text;
  }
}

// A text's characters, ASCII alone (a character a byte, taken at once) or not, each
// as its bytes: every length of each, and a list that held a longer text before.
TEST(TextCell, CharactersAreTheirBytesWhateverTheTextBefore) {
  const auto by_bytes = [](std::string_view text) {
    std::vector<std::string> out;
    for (const char c : text) {
      if (!out.empty() && continues_character(c)) {
        out.back() += c;
      } else {
        out.emplace_back(1, c);
      }
    }
    return out;
  };
  const std::string ascii = "Rptr 12345, north\t~\x7f";
  const std::string mixed = "T\xC3\xBCr \xE2\x82\xAC 2\x80\xC3";
  std::vector<std::string_view> chars(40, "stale");
  for (const std::string& whole : {ascii, mixed, ascii + mixed}) {
    for (std::size_t length = 0; length <= whole.size(); ++length) {
      const std::string_view text = std::string_view(whole).substr(0, length);
      text_characters(text, chars);
      const std::vector<std::string> expected = by_bytes(text);
      ASSERT_EQ(chars.size(), expected.size()) << testing::PrintToString(std::string(text));
      for (std::size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(chars[i], expected[i]) << testing::PrintToString(std::string(text)) << i;
        EXPECT_TRUE(chars[i].data() >= text.data() && chars[i].data() < text.data() + length);
      }
    }
  }
}

}  // namespace
}  // namespace varn
