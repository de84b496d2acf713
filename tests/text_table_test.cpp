#include "app/formats/text_table.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace varn {
namespace {

// The lines LineWrapper hands on, each ended by a line feed: what the text is wrapped
// to when it comes in pieces.
std::string wrapper_lines(std::string_view first, std::string_view text, std::size_t indent,
                          std::size_t width) {
  std::string out;
  LineWrapper wrapper(
      first, indent,
      [&out](const std::string& line) {
        out += line;
        out += '\n';
      },
      width);
  wrapper.add(text);
  wrapper.finish();
  return out;
}

std::string appended(std::string_view first, std::string_view text, std::size_t indent,
                     std::size_t width) {
  std::string out = "kept";
  append_wrapped_text(out, first, text, indent, width);
  EXPECT_TRUE(out.starts_with("kept"));
  return out.substr(4);
}

TEST(WrappedText, InPlaceLinesAreTheWrappersLines) {
  struct Case {
    std::string_view first;
    std::string_view text;
    std::size_t indent;
    std::size_t width;
    std::string_view lines;
  };
  const Case cases[] = {
      {"! ", "short", 2, 20, "! short\n"},
      {"! ", "", 2, 20, "!\n"},
      {"  ", "   ", 2, 20, "\n"},
      {"! ", "two words", 2, 8, "! two\n  words\n"},
      {"! ", " lead  and  trail ", 2, 30, "! lead and trail\n"},
      {"", "abcdefghij", 2, 4, "abcd\n  ef\n  gh\n  ij\n"},
      // A word is cut across lines, never inside a character ("ÖÖÖ").
      {"", "x\xC3\x96\xC3\x96\xC3\x96", 0, 4, "x\xC3\x96\n\xC3\x96\xC3\x96\n"},
      // A first part as wide as the line: the word goes after it.
      {"012345", "abc def", 1, 6, "012345abc\n def\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(appended(c.first, c.text, c.indent, c.width), c.lines) << c.text;
    EXPECT_EQ(wrapper_lines(c.first, c.text, c.indent, c.width), c.lines) << c.text;
  }
}

// Texts of random words, blanks and characters of several bytes, against the wrapper.
TEST(WrappedText, InPlaceAgreesWithTheWrapperOverManyTexts) {
  std::mt19937 random(18);
  const std::vector<std::string_view> pieces = {"a",        "bc",  "defghijklmnop", " ", "  ",
                                                "\xC3\x96", "7.5", "\xE2\x82\xAC",  "-"};
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<std::size_t> count(0, 30);
  std::uniform_int_distribution<std::size_t> width(1, 40);
  std::uniform_int_distribution<std::size_t> indent(0, 8);
  const std::vector<std::string_view> firsts = {"", "! ", "      ! ", "  12 "};
  std::uniform_int_distribution<std::size_t> first(0, firsts.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (std::size_t n = count(random); n > 0; --n) text += pieces[piece(random)];
    const std::size_t w = width(random);
    const std::size_t in = std::min(indent(random), w - 1);
    const std::string_view f = firsts[first(random)];
    ASSERT_EQ(appended(f, text, in, w), wrapper_lines(f, text, in, w))
        << "first '" << f << "' text '" << text << "' indent " << in << " width " << w;
  }
}

// Words between single blanks, as the program's warnings are, mostly fitting their
// lines and now and then longer than one, against the wrapper.
TEST(WrappedText, InPlaceAgreesWithTheWrapperOverTextsOfSingleBlanks) {
  std::mt19937 random(81);
  const std::vector<std::string_view> words = {
      "a",   "bc",    "off-raster,",       "150.00625", "MHz", "\xC3\x96", "6.25000000002",
      "kHz", "below", "defghijklmnopqrstu"};
  std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
  std::uniform_int_distribution<std::size_t> count(1, 30);
  std::uniform_int_distribution<std::size_t> width(1, 90);
  std::uniform_int_distribution<std::size_t> indent(0, 12);
  const std::vector<std::string_view> firsts = {"", "! ", "      ! ", "  12 ", "0123456789"};
  std::uniform_int_distribution<std::size_t> first(0, firsts.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (std::size_t n = count(random); n > 0; --n) {
      if (!text.empty()) text += ' ';
      text += words[word(random)];
    }
    const std::size_t w = width(random);
    const std::size_t in = std::min(indent(random), w - 1);
    const std::string_view f = firsts[first(random)];
    ASSERT_EQ(appended(f, text, in, w), wrapper_lines(f, text, in, w))
        << "first '" << f << "' text '" << text << "' indent " << in << " width " << w;
  }
}

}  // namespace
}  // namespace varn
