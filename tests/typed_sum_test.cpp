#include "calc/links/typed_sum.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "console/number/number_syntax.hpp"

namespace varn {
namespace {

double entry(const char* text) { return parse_entry(text).value; }
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

TEST(TypedSum, GivesTheEntryOfTheDecimalSum) {
  struct Case {
    const char* a;
    const char* b;
    const char* sum;
  };
  const Case cases[] = {
      {"144.39", "0.6", "144.99"},   // the binary sum is one unit below this entry
      {"146.61", "-0.6", "146.01"},  // and here one above
      {"146.52", "0.6", "147.12"},
      {"440.0125", "5", "445.0125"},
      {"443.3", "-5", "438.3"},
      {"0.6", "-146.94", "-146.34"},  // the smaller minus the larger
      {"1E300", "1E-300", "1E300"},   // digits past the eighteenth do not count
      {"5", "-5", "0"},
  };
  for (const Case& c : cases) {
    const ParsedEntry sum = typed_sum(entry(c.a), entry(c.b));
    ASSERT_TRUE(sum.accepted) << c.a << " + " << c.b;
    EXPECT_EQ(bits(sum.value), bits(entry(c.sum))) << c.a << " + " << c.b;
  }
  EXPECT_NE(bits(entry("144.39") + entry("0.6")), bits(entry("144.99")))
      << "the case above no longer shows why the sum is taken in decimal";
}

TEST(TypedSum, ASumBeyondTheDoubleRangeOverflows) {
  const ParsedEntry sum = typed_sum(1.7e308, 1.7e308);
  EXPECT_FALSE(sum.accepted);
  EXPECT_EQ(sum.message, "Overflow");
}

// Decimals of at most 18 digits on their smaller exponent are added as whole numbers,
// and a double of at most six decimals below a million is taken as its decimal without
// the library's text: the same results as the sum of digit strings, bit for bit. Both
// over frequencies and offsets as typed, over doubles of seven decimals and about a
// million (where the quick decimal must step aside), over doubles of every magnitude
// (most of them too long for the quick sum), and over the signs, zeros and extremes.
TEST(TypedSum, TheQuickSumIsTheSumOfDigits) {
  const auto same = [](double a, double b) {
    const ParsedEntry quick = typed_sum(a, b);
    const ParsedEntry digits = typed_sum_in_digits(a, b);
    EXPECT_EQ(quick.accepted, digits.accepted) << a << " + " << b;
    EXPECT_EQ(bits(quick.value), bits(digits.value)) << a << " + " << b;
    EXPECT_EQ(quick.message, digits.message) << a << " + " << b;
  };
  const double edges[] = {0.0, -0.0, 5.0, -5.0, 0.6, 1E17, 9.99999999999999E17, 1E18, 1E-300, 1E300,
                          1.7E308, -1.7E308, 4.9E-324, 0.1, 0.2, 146.94, -146.94, 1.0 / 3.0,
                          // Their sum has 19 digits on its exponent: one more than count.
                          9.9999999999999987E17, 201.0, -201.0,
                          // About the quick decimal's bounds.
                          999999.999999, -999999.999999, 1E6, 999999.9999995, 0.000001, -0.000001,
                          0.0000005, 0.0000015, 123.4567891, 440.0125, 0.00625};
  for (const double a : edges) {
    for (const double b : edges) same(a, b);
  }
  std::mt19937_64 random(18);
  for (int i = 0; i < 100000; ++i) {
    // A frequency of up to six decimals and an offset of up to three, either sign.
    const auto frequency = static_cast<double>(random() % 2000000000) / 1E6;
    const auto offset = static_cast<double>(random() % 100000) / 1E3;
    same(i % 2 == 0 ? frequency : -frequency, i % 3 == 0 ? offset : -offset);
    // Seven decimals, and six or seven about a million.
    const auto seven = static_cast<double>(random() % 20000000000) / 1E7;
    const auto steps = static_cast<double>(static_cast<std::int64_t>(random() % 2001) - 1000);
    const double million = 1E6 + steps / (i % 2 == 0 ? 1E6 : 1E7);
    same(seven, offset);
    same(million, i % 2 == 0 ? -seven : frequency);
    // Any two finite doubles.
    double x = 0;
    double y = 0;
    do {
      x = std::bit_cast<double>(random());
      y = std::bit_cast<double>(random() >> (random() % 12));
    } while (!std::isfinite(x) || !std::isfinite(y));
    same(x, y);
  }
}

}  // namespace
}  // namespace varn
