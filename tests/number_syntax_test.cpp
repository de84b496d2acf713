#include "console/number/number_syntax.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace varn {
namespace {

using namespace std::string_literals;

std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

struct Accepted {
  std::string text;
  double value;  // compared bit for bit, so +0 and -0 differ
};

TEST(NumberSyntax, AcceptedEntries) {
  const Accepted cases[] = {
      // No digit at all, or no non-zero one: +0 whatever the sign and exponent.
      {"", 0.0},
      {"     ", 0.0},
      {"-", 0.0},
      {"+", 0.0},
      {".", 0.0},
      {"E", 0.0},
      {"-0", 0.0},
      {"-0.000", 0.0},
      {"-0E5", 0.0},
      {"0E99999", 0.0},
      {"-.E-", 0.0},
      // Blanks around the number and inside it.
      {"146.5", 146.5},
      {"  146.5   ", 146.5},
      {"1 4 6.5", 146.5},
      {"- 5", -5.0},
      {"1 E 3", 1000.0},
      {"1E - 3", 0x1.0624dd2f1a9fcp-10},
      // Signs, points and exponents.
      {"+5", 5.0},
      {"-5", -5.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"0012.5", 12.5},
      {"1E3", 1000.0},
      {"1d3", 1000.0},
      {"1e+3", 1000.0},
      {"1D-3", 0x1.0624dd2f1a9fcp-10},
      {"5E", 5.0},
      {"5E+", 5.0},
      {"2.5e1", 25.0},
      {"1.7976931348623157E308", 0x1.fffffffffffffp+1023},
      {"1E-400", 0.0},
      {"-1E-400", -0.0},
      {"1E-99999999999999999999", 0.0},
      // Type characters.
      {"5#", 5.0},
      {"5!", 5.0},
      {"5%", 5.0},
      {"5&", 5.0},
      {"5 #", 5.0},
      {"5.5#", 5.5},
      {"1E3!", 1000.0},
      {"-32768%", -32768.0},
      {"32767%", 32767.0},
      {"-2147483648&", -2147483648.0},
      {"2147483647&", 2147483647.0},
      {"%", 0.0},
      {"-0%", 0.0},
      {" 7 % ", 7.0},
      // Based numbers: 16-bit two's complement below 65536 unless "&" follows.
      {"&HFF", 255.0},
      {"&hff", 255.0},
      {"&HFFFF", -1.0},
      {"&H8000", -32768.0},
      {"&H7FFF", 32767.0},
      {"&H10000", 65536.0},
      {"&HFFFF&", 65535.0},
      {"&HFFFFFFFF", -1.0},
      {"&H80000000", -2147483648.0},
      {"&H7FFFFFFF", 2147483647.0},
      {"&17", 15.0},
      {"&O17", 15.0},
      {"&o17", 15.0},
      {"  &HFF  ", 255.0},
      {"&HFFFF%", -1.0},
      {"&HFF#", 255.0},
      {"&HFF!", 255.0},
      {"&HDE", 222.0},
      {"&H0000000000FF", 255.0},
      {"&", 0.0},
      {"&H", 0.0},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE("entry \"" + c.text + "\"");
    const ParsedEntry r = parse_entry(c.text);
    ASSERT_TRUE(r.accepted) << r.message;
    EXPECT_EQ(bits(r.value), bits(c.value)) << std::hexfloat << r.value;
    EXPECT_EQ(r.message, "");
  }
}

struct Rejected {
  std::string text;
  std::string_view message;
};

TEST(NumberSyntax, RejectedEntries) {
  const Rejected cases[] = {
      // Anything left over: no message.
      {"146,5", ""},
      {"146.5MHZ", ""},
      {"146.5.0", ""},
      {"1-2", ""},
      {"..", ""},
      {"--5", ""},
      {"+-5", ""},
      {"5E+-3", ""},
      {"1E3.5", ""},
      {"1E5E5", ""},
      {"5#5", ""},
      {"5%%", ""},
      {"5#%", ""},
      {"%5", ""},
      {"1,000", ""},
      {"x", ""},
      {"5 x", ""},
      {"&H FF", ""},
      {"&HFF #", ""},
      {"&HFFG", ""},
      {"&O8", ""},
      {"&8", ""},
      {"&-1", ""},
      {"&HFF.5", ""},
      {"&HFF&&", ""},
      {"5\t", ""},
      {"5\0"s, ""},
      {"\x80", ""},
      {"5\xff", ""},
      // A type character that does not fit the number.
      {"5.5%", "Type mismatch"},
      {"40000%", "Type mismatch"},
      {"5.5&", "Type mismatch"},
      {"32768%", "Type mismatch"},
      {"-32769%", "Type mismatch"},
      {"2147483648&", "Type mismatch"},
      {"-2147483649&", "Type mismatch"},
      {"1E3%", "Type mismatch"},
      {"1E0&", "Type mismatch"},
      {"5.%", "Type mismatch"},
      {"5E%", "Type mismatch"},
      {".%", "Type mismatch"},
      {"&H10000%", "Type mismatch"},
      {"&HFFFF&%", ""},
      // At or above the largest double.
      {"1E309", "Overflow"},
      {"1.7976931348623158E308", "Overflow"},
      {"-1E309", "Overflow"},
      {"1E32767", "Overflow"},
      {"1E99999999999999999999", "Overflow"},
      {"1E309%", "Overflow"},
      {"1E309x", "Overflow"},
      {std::string(400, '9'), "Overflow"},
      // More than 32 bits in a based number.
      {"&H100000000", "Overflow"},
      {"&O40000000000", "Overflow"},
  };
  for (const Rejected& c : cases) {
    SCOPED_TRACE("entry \"" + c.text + "\"");
    const ParsedEntry r = parse_entry(c.text);
    EXPECT_FALSE(r.accepted) << r.value;
    EXPECT_EQ(r.message, c.message);
  }
}

// Which single character may follow a number: digits, blanks, point, the exponent
// letters and the type characters; any other byte, 0 and 128 to 255 included, rejects.
TEST(NumberSyntax, EveryByteAfterANumber) {
  const std::string_view allowed = "0123456789 .EeDd#!%&";
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const ParsedEntry r = parse_entry(std::string("5") + c);
    EXPECT_EQ(r.accepted, allowed.find(c) != std::string_view::npos) << "byte " << b;
    EXPECT_EQ(r.message, "") << "byte " << b;
  }
}

TEST(NumberSyntax, ReadsOnlyTheGivenText) {
  // The view ends before the "3" and the "%": neither may be read.
  const std::string_view within = std::string_view("123").substr(0, 2);
  EXPECT_EQ(parse_entry(within).value, 12.0);
  const std::string_view before_type = std::string_view("5.5%").substr(0, 3);
  EXPECT_TRUE(parse_entry(before_type).accepted);
  const std::string_view hex = std::string_view("&HFFFF&").substr(0, 6);
  EXPECT_EQ(parse_entry(hex).value, -1.0);
}

TEST(NumberSyntax, LongEntries) {
  // 10000 digits: every one counts for the point position, only 18 for the value.
  EXPECT_EQ(parse_entry(std::string(10000, '1')).message, "Overflow");
  EXPECT_EQ(parse_entry("1" + std::string(10000, '0') + "E-10000").value, 1.0);
  EXPECT_EQ(parse_entry("." + std::string(10000, '0') + "1E10001").value, 1.0);
  EXPECT_EQ(bits(parse_entry("." + std::string(10000, '0') + "1").value), bits(0.0));
  const ParsedEntry blanks = parse_entry(std::string(10000, ' ') + "7" + std::string(10000, ' '));
  EXPECT_TRUE(blanks.accepted);
  EXPECT_EQ(blanks.value, 7.0);
  EXPECT_FALSE(parse_entry(std::string(10000, '.')).accepted);
  EXPECT_EQ(parse_entry("&H" + std::string(10000, '0') + "1").value, 1.0);
  EXPECT_EQ(parse_entry("&H" + std::string(10000, 'F')).message, "Overflow");
}

// A plain decimal ("-146.52", "445012500E-6") is read by a shortcut of one loop: it must
// give what the full reading gives, bit for bit, message for message. Both readings over
// texts of the plain shape (many digits, leading and trailing zeros, digits beyond the 18
// that count, exponents of every size, values that overflow or vanish), and over texts
// one character away from it.
TEST(NumberSyntax, PlainDecimalsReadAsInFull) {
  const auto same = [](const std::string& text) {
    const ParsedEntry quick = parse_entry(text);
    const ParsedEntry full = parse_entry_without_shortcut(text);
    EXPECT_EQ(quick.accepted, full.accepted) << text;
    EXPECT_EQ(bits(quick.value), bits(full.value)) << text;
    EXPECT_EQ(quick.message, full.message) << text;
  };
  const std::string edges[] = {"",
                               "-",
                               "+",
                               ".",
                               "-.",
                               "..",
                               "1..",
                               "0",
                               "-0",
                               "-0.000",
                               "000146.520000",
                               "0.01207",
                               "146.52",
                               "-449.99999",
                               "123456789012345678",
                               "1234567890123456789",
                               "0.1234567890123456789999",
                               "9999999999999999999999",
                               "5E",
                               "5E+",
                               "-5e-",
                               "E5",
                               "1E308",
                               "1E309",
                               "1E-400",
                               "445012500E-6",
                               "1E5.",
                               "1e99999999999999999999",
                               "1" + std::string(308, '0'),
                               "1" + std::string(309, '0'),
                               "17976931348623157" + std::string(292, '0'),
                               "17976931348623159" + std::string(292, '0'),
                               "." + std::string(323, '0') + "5",
                               "." + std::string(400, '0') + "1",
                               std::string(10000, '9')};
  for (const std::string& text : edges) same(text);

  std::mt19937 random(18);
  const std::string plain = "0123456789.";
  const std::string other = " +-Ee%#,&x";
  for (int i = 0; i < 200000; ++i) {
    std::string text(random() % 30, '0');
    for (char& c : text) c = plain[random() % (i % 2 == 0 ? 10 : plain.size())];
    if (random() % 4 == 0) text.insert(0, 1, random() % 2 == 0 ? '-' : '+');
    if (random() % 3 == 0) {
      // An exponent, with or without a sign and digits, some beyond the largest.
      text += "EeDd"[random() % 4];
      if (random() % 2 == 0) text += random() % 2 == 0 ? '-' : '+';
      text += std::to_string(random() % (random() % 2 == 0 ? 400 : 99999999));
      if (random() % 5 == 0) text.pop_back();
    }
    if (random() % 3 == 0 && !text.empty()) {
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(random() % text.size()),
                  other[random() % other.size()]);
    }
    same(text);
  }
}

// Random texts over the syntax's own characters and bytes outside 7-bit ASCII: every
// call returns, with a message only as the syntax allows. Built with
// -fsanitize=address,undefined, this also catches reads beyond the text.
TEST(NumberSyntax, ArbitraryBytesAreSafe) {
  const std::string alphabet = "0123456789 .+-EeDdHhOo&%#!,\x80\xff\xa0"s + '\0';
  std::mt19937 random(42);
  for (int i = 0; i < 50000; ++i) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const ParsedEntry r = parse_entry(text);
    EXPECT_TRUE(r.message == "" || r.message == "Overflow" || r.message == "Type mismatch");
    if (r.accepted) {
      EXPECT_TRUE(std::isfinite(r.value)) << text;
      EXPECT_EQ(r.message, "");
    }
  }
}

}  // namespace
}  // namespace varn
