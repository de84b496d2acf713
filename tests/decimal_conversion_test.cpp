#include "console/number/decimal_conversion.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/number/number_syntax.hpp"

namespace varn {
namespace {

std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

struct Conversion {
  const char* written;  // the decimal text the arguments stand for
  bool negative;
  const char* significant_digits;
  std::int64_t point_position;
  std::int64_t exponent;
  double expected;  // a hex float: compared bit for bit
};

TEST(DecimalConversion, ExactResults) {
  const Conversion cases[] = {
      // Not the nearest double: one unit below it, as the conversion's roundings give.
      {"0.01207", false, "1207", -1, 0, 0x1.8b827fa1a0cf1p-7},
      {"14.713171", false, "14713171", 2, 0, 0x1.d6d24bfd2e946p+3},
      // Frequencies and the two IFs: the nearest double.
      {"450.0125", false, "4500125", 3, 0, 0x1.c203333333333p+8},
      {"148.05", false, "14805", 3, 0, 0x1.281999999999ap+7},
      {"21.4", false, "214", 2, 0, 0x1.5666666666666p+4},
      {"10.7", false, "107", 2, 0, 0x1.5666666666666p+3},
      {"6.25", false, "625", 1, 0, 0x1.9p+2},
      {"-6.25", true, "625", 1, 0, -0x1.9p+2},
      {"0012.5", false, "125", 2, 0, 12.5},
      {"0.5", false, "5", 0, 0, 0.5},
      {"0.05", false, "5", -1, 0, 0x1.999999999999ap-5},
      {"1E3", false, "1", 1, 3, 1000},
      // The point position and the exponent are summed before the range limit: 10^-1.
      {".(400 zeros)1E400", false, "1", -400, 400, 0x1.999999999999ap-4},
      // Below the normal range: subnormals, then 0.
      {"1E-310", false, "1", 1, -310, 0x0.012688b70e62bp-1022},
      {"2.2250738585072011E-308", false, "22250738585072011", 1, -308, 0x0.fffffffffffffp-1022},
      {"4.9406564584124654E-324", false, "49406564584124654", 1, -324, 0x0.0000000000001p-1022},
      {"2.4703282292062328E-324", false, "24703282292062328", 1, -324, 0x0.0000000000001p-1022},
      {"2.4703282292062327E-324", false, "24703282292062327", 1, -324, 0},
      {"1E-400", false, "1", 1, -400, 0},
      {"-1E-400", true, "1", 1, -400, -0.0},
      {"1.7976931348623157E308", false, "17976931348623157", 1, 308, 0x1.fffffffffffffp+1023},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.written);
    const std::optional<double> r =
        decimal_to_double(c.negative, c.significant_digits, c.point_position, c.exponent);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(bits(*r), bits(c.expected)) << std::hexfloat << *r << " expected " << c.expected;
  }
}

TEST(DecimalConversion, DigitsAfterTheEighteenthAreDroppedWithoutRounding) {
  // 7.676082903346565178281935… is the midpoint between two doubles. The text lies
  // above it, so the nearest double is the upper one; its first 18 digits lie below.
  const char* text = "7.6760829033465651782819359";
  ASSERT_EQ(bits(std::strtod(text, nullptr)), bits(0x1.eb44f139d086dp+2));
  const std::optional<double> r = decimal_to_double(false, "76760829033465651782819359", 1, 0);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(bits(*r), bits(0x1.eb44f139d086cp+2));
  // More digits, all dropped, change nothing; the point position still counts them.
  EXPECT_EQ(decimal_to_double(false, "123456789012345678999999", 24, -6),
            decimal_to_double(false, "123456789012345678", 18, 0));
}

TEST(DecimalConversion, OverflowAtTheLargestDouble) {
  const Conversion overflows[] = {
      {"1.7976931348623158E308", false, "17976931348623158", 1, 308, 0},
      {"1E309", false, "1", 1, 309, 0},
      {"-1E309", true, "1", 1, 309, 0},
      {"(400 nines)", false, "999999999999999999", 400, 0, 0},
      {"1E32767", false, "1", 1, 32767, 0},
      {"(huge parts)", false, "1", std::numeric_limits<std::int64_t>::max(),
       std::numeric_limits<std::int64_t>::max(), 0},
  };
  for (const Conversion& c : overflows) {
    EXPECT_FALSE(decimal_to_double(c.negative, c.significant_digits, c.point_position, c.exponent))
        << c.written;
  }
  // Extremes on the small side are a zero, not an overflow by a wrapped sum.
  EXPECT_EQ(decimal_to_double(false, "1", std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::min()),
            0.0);
}

// Every channel frequency typed as the operator would (up to five decimals, no
// trailing zeros) converts to the nearest double.
TEST(DecimalConversion, EveryFrequencyFrom25To520MhzIn1250HzStepsIsTheNearestDouble) {
  int checked = 0;
  for (std::int64_t step = 25 * 800; step <= 520 * 800; ++step) {
    const std::int64_t hundred_thousandths = step * 125;  // 0.00125 MHz = 125 × 10^-5
    char text[32];
    int length = std::snprintf(text, sizeof text, "%lld.%05lld",
                               static_cast<long long>(hundred_thousandths / 100000),
                               static_cast<long long>(hundred_thousandths % 100000));
    while (text[length - 1] == '0') text[--length] = '\0';
    if (text[length - 1] == '.') text[--length] = '\0';

    const ParsedEntry entry = parse_entry(text);
    ASSERT_TRUE(entry.accepted) << text;
    ASSERT_EQ(bits(entry.value), bits(std::strtod(text, nullptr))) << text;
    ++checked;
  }
  EXPECT_EQ(checked, 396001);
}

// A whole number typed as such (digits only) is taken as it stands: the same double as
// its scaling through the extended value gives, bit for bit, for every whole number up
// to a million and random ones of up to 15 digits, of either sign; longer ones go the
// general way.
TEST(DecimalConversion, WholeNumbersAreTheirScaling) {
  std::vector<std::uint64_t> wholes;
  for (std::uint64_t v = 0; v <= 1000000; ++v) wholes.push_back(v);
  std::mt19937_64 random(15);
  for (int i = 0; i < 100000; ++i) {
    wholes.push_back(random() % 1000000000000000U);
    wholes.push_back(random() % 100000000000000000U);  // 17 digits: the general way
  }
  wholes.push_back(999999999999999U);
  wholes.push_back(9999999999999999U);
  for (const std::uint64_t whole : wholes) {
    LeadingDigits digits{whole, 0};
    for (std::uint64_t rest = whole; rest != 0; rest /= 10) ++digits.count;
    const auto p = static_cast<std::int64_t>(digits.count);
    const std::uint64_t m = whole * whole_powers_of_ten[converted_digits - digits.count];
    const int e = static_cast<int>(p) - static_cast<int>(converted_digits);
    const double scaled = m == 0 ? 0.0 : decimal_scaling::in_extended(m, e);
    for (const bool negative : {false, true}) {
      const std::optional<double> got = decimal_to_double(negative, digits, p, 0);
      ASSERT_TRUE(got.has_value()) << whole;
      ASSERT_EQ(bits(*got), bits(negative ? -scaled : scaled)) << whole;
    }
  }
}

}  // namespace
}  // namespace varn
