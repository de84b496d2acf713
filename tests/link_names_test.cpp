/*
 * Checks how link names are made from binary counts and digit texts, and how typed text is read
 * back into digits. Digits stand highest first, so ten N digits run from N9 to N0 and six A digits
 * from A5 to A0. Fixed examples come first; then the parallel count of ones and the names taken
 * straight from counts are compared with a plain reference over wide ranges of values. For the
 * names that reference is the digit-text route, so the later comparison leans on the earlier tests
 * of it. The last two tests feed text to the reader and compare the digits or the exact error.
 */
#include "calc/links/link_names.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varn {
namespace {

TEST(LinkNames, OpenLinksAreTheDigitsThatAreOne) {
  const std::vector<std::string_view> expected{"N9", "N5", "N4", "N1", "A5", "A0"};
  EXPECT_EQ(open_links(BitString("1000110010"), BitString("100001")), expected);
  EXPECT_TRUE(open_links(BitString("0000000000"), BitString("000000")).empty());
  EXPECT_EQ(open_links(BitString("1111111111"), BitString("111111")).size(), 16U);
  // The digits are read as a binary number: 1000110010 is 512 + 32 + 16 + 2 = 562, and six ones
  // are 63.
  EXPECT_EQ(count_of(BitString("1000110010")), 562U);
  EXPECT_EQ(count_of(BitString("111111")), 63U);
}

// Digit texts made any way (from a count, a text, digit by digit, cut from a longer one)
// are alike where their digits are, and only there: a digit or a size apart differs.
TEST(LinkNames, DigitTextsAreAlikeWhereTheirDigitsAre) {
  for (std::size_t width = 0; width <= BitString::capacity; ++width) {
    for (const std::uint32_t value : {0U, 1U, 0x2AAAAAAAU, 0xFFFFFFFFU, 36001U, 0x80000001U}) {
      const BitString counted = BitString::of_low_bits(value, width);
      BitString pushed;
      for (const char digit : counted.view()) pushed.push_back(digit);
      // With the highest digit first, the low digits of the full-capacity text are its last ones,
      // so for a width of 3 the cut starts at capacity - 3.
      const BitString cut = BitString::of_low_bits(value, BitString::capacity)
                                .slice(BitString::capacity - width, width);
      ASSERT_EQ(counted.view().size(), width);
      ASSERT_EQ(counted, BitString(counted.view())) << width << " " << value;
      ASSERT_EQ(counted, pushed) << width << " " << value;
      ASSERT_EQ(counted, cut) << width << " " << value;
      for (std::size_t at = 0; at < width; ++at) {
        std::string other(counted.view());
        // A single flipped digit must be enough to differ, at the first and last place as much as
        // in between.
        other[at] = other[at] == '1' ? '0' : '1';
        ASSERT_NE(counted, BitString(other)) << width << " " << value << " at " << at;
      }
      // Width 0 has no shorter neighbour, and width - 1 would wrap around there. For the value 0
      // the shorter texts hold nothing but the same zeros, so the size alone has to tell them
      // apart.
      if (width > 0) {
        ASSERT_NE(counted, BitString(counted.view().substr(1))) << width << " " << value;
        ASSERT_NE(counted, BitString(counted.view().substr(0, width - 1))) << width << " " << value;
      }
    }
  }
}

// The parallel count of one bits is the library's, for every 16-bit count and counts of
// all 32 bits (each bit alone, every bit, and a walk through them).
TEST(LinkNames, OnesCountedInParallelAreTheLibrarys) {
  std::vector<std::uint32_t> counts{0xFFFFFFFFU, 0x80000000U, 0xFFFF0000U, 0xAAAAAAAAU};
  for (std::uint32_t value = 0; value <= 0xFFFFU; ++value) counts.push_back(value);
  for (std::uint32_t bit = 0; bit < 32; ++bit) counts.push_back(std::uint32_t{1} << bit);
  // The counter has 64 bits because a 32-bit one would wrap before it passed 0xFFFFFFFF and the
  // loop would not end. The step is 65537 * 977 = 64029649, which gives 68 values starting at 0.
  for (std::uint64_t value = 0; value <= 0xFFFFFFFFU; value += 0x10001U * 977)
    counts.push_back(static_cast<std::uint32_t>(value));
  for (const std::uint32_t value : counts)
    ASSERT_EQ(LinkNameList::count_ones(value), static_cast<std::size_t>(std::popcount(value)))
        << value;
}

// The names found from the counts are those of the digit texts, for every count of the
// two fields and counts with bits above them.
TEST(LinkNames, OpenLinksOfCountsAreThoseOfTheirDigits) {
  // The limits are twice what ten and six digits can hold, so half the counts of each field carry
  // a bit above it. For example n = 1586 is 1024 + 562 and must name N9, N5, N4 and N1, just as
  // 562 does.
  for (std::uint32_t n = 0; n < 2048; ++n) {
    for (std::uint32_t a = 0; a < 128; ++a) {
      LinkNameList from_counts;
      // A name put in beforehand must be gone after the call, which shows that the list is
      // replaced and not appended to.
      from_counts.push_back("left over");
      open_links_of_counts(n, a, from_counts);
      const LinkNameList from_digits = open_links(BitString::of_low_bits(n, n_link_count),
                                                  BitString::of_low_bits(a, a_link_count));
      ASSERT_EQ(from_counts, from_digits) << "N " << n << ", A " << a;
      // Into two lists at once, each holding other names before.
      LinkNameList screen = open_links(BitString("1111111111"), BitString("111111"));
      // One list starts with all 16 names and the other with a single foreign one, so neither a
      // longer nor a shorter old content may show through.
      LinkNameList report;
      report.push_back("left over");
      open_links_of_counts(n, a, screen, report);
      ASSERT_EQ(screen, from_digits) << "N " << n << ", A " << a;
      ASSERT_EQ(report, from_digits) << "N " << n << ", A " << a;
    }
  }
}

// Commas, blanks, tabs and line ends all separate links, case does not matter, and the order of
// the names has no effect on the digits. Text without any name is accepted as no open link, giving
// all zeros.
TEST(LinkNames, ReadsListsAndDigitTexts) {
  struct Case {
    const char* text;
    const char* n_bits;
    const char* a_bits;
  };
  const Case cases[] = {
      {"N9,N5,N4,N1,A5,A0", "1000110010", "100001"},
      {"N9 N5 N4 N1 A5 A0", "1000110010", "100001"},
      {" n9, a0 ,\tN0 ", "1000000001", "000001"},
      {"A5,N9", "1000000000", "100000"},
      {"", "0000000000", "000000"},
      {" , ", "0000000000", "000000"},
      {"1000110010:100001", "1000110010", "100001"},
      {"0000000000:000000", "0000000000", "000000"},
      // As the chart spells them, copied from its lines.
      {"N 9, N 5, A 0", "1000100000", "000001"},
      {"OPEN N 9\nOPEN N 5\r\nOPEN A 0\n", "1000100000", "000001"},
      {"open n 9 Open a 5 OPEN N0", "1000000001", "100000"},
      {"OPEN N9,OPEN A5", "1000000000", "100000"},
  };
  for (const Case& c : cases) {
    const LinksReading reading = read_links(c.text);
    ASSERT_TRUE(reading.accepted) << c.text << ": " << reading.error;
    EXPECT_EQ(reading.digits.n_bits, c.n_bits) << c.text;
    EXPECT_EQ(reading.digits.a_bits, c.a_bits) << c.text;
  }
}

// The error quotes the piece as it was typed, so n9 stays small and OPEN N 9 is quoted whole even
// when it repeats a plain N9. A text with a colon is judged as one digit text and quoted in full.
TEST(LinkNames, SaysWhatItDidNotUnderstand) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"N10", "'N10' is not a link (N9 to N0, A5 to A0)"},
      {"A6", "'A6' is not a link (N9 to N0, A5 to A0)"},
      {"N9;N5", "'N9;N5' is not a link (N9 to N0, A5 to A0)"},
      {"B1", "'B1' is not a link (N9 to N0, A5 to A0)"},
      {"N9,N9", "'N9' is named twice"},
      {"N9,n9", "'n9' is named twice"},
      {"N9 OPEN N 9", "'OPEN N 9' is named twice"},
      {"N 10", "'N 10' is not a link (N9 to N0, A5 to A0)"},
      {"OPEN X 1", "'OPEN X 1' is not a link (N9 to N0, A5 to A0)"},
      {"N9 OPEN", "'OPEN' names no link"},
      {"N9 N", "'N' is not a link (N9 to N0, A5 to A0)"},
      {"OPENN9", "'OPENN9' is not a link (N9 to N0, A5 to A0)"},
      {"100011001:100001",
       "'100011001:100001' is not ten N digits and six A digits of 0 and 1 (1000110010:100001)"},
      {"1000110010:10000x",
       "'1000110010:10000x' is not ten N digits and six A digits of 0 and 1 (1000110010:100001)"},
      {"1000110010:",
       "'1000110010:' is not ten N digits and six A digits of 0 and 1 "
       "(1000110010:100001)"},
  };
  for (const Case& c : cases) {
    const LinksReading reading = read_links(c.text);
    EXPECT_FALSE(reading.accepted) << c.text;
    EXPECT_EQ(reading.error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace varn
