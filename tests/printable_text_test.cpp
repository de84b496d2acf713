#include "app/formats/printable_text.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/formats/csv_records.hpp"

namespace varn {
namespace {

// The checks byte by byte, as the writers made them before they took words.
bool printable_by_bytes(std::string_view text) {
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code >= 0x7F) return false;
  }
  return true;
}
bool ascii_by_bytes(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}
bool plain_json_by_bytes(std::string_view text) {
  for (const char c : text) {
    if (c == '"' || c == '\\') return false;
  }
  return printable_by_bytes(text);
}
bool csv_special_by_bytes(std::string_view text) {
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// Texts of printable bytes, with one odd byte at every place of up to three words and
// the bytes after them: the bytes on either side of each limit, a quote or a backslash,
// a comma or a line end; then random texts of such bytes, several odd ones in a word.
TEST(PrintableText, WordsAtATimeAgreeWithBytesOneByOne) {
  const std::vector<char> odd = {'\0', '\x1f', ' ', '~', '\x7f', '\x80', '\xc3', '\xff', '"', '\\',
                                 '!',  '#',    '[', ']', '\t',   '\n',   ',',    '\r',   '+', '-'};
  std::vector<std::string> texts = {"", "a", "Rptr 4, north", "abcdefgh", "abcdefghi"};
  for (std::size_t size = 1; size <= 27; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (const char c : odd) {
        std::string text(size, 'm');
        text[at] = c;
        texts.push_back(text);
      }
    }
  }
  std::mt19937 random(27122026);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  std::uniform_int_distribution<int> letter(0x20, 0x7E);
  std::uniform_int_distribution<std::size_t> pick(0, odd.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text(length(random), ' ');
    for (char& c : text) {
      c = random() % 16 == 0 ? odd[pick(random)] : static_cast<char>(letter(random));
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    EXPECT_EQ(is_printable_text(text), printable_by_bytes(text)) << testing::PrintToString(text);
    EXPECT_EQ(is_plain_json_text(text), plain_json_by_bytes(text)) << testing::PrintToString(text);
    EXPECT_EQ(is_ascii_text(text), ascii_by_bytes(text)) << testing::PrintToString(text);
    EXPECT_EQ(needs_csv_quotes(text), csv_special_by_bytes(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace varn
