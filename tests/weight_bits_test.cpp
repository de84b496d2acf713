/*
 * Checks the conversion of a value into a string of binary weights, largest weight first, plus the
 * remainder that no weight took up. Fixed cases pin the edges: zero, negatives, saturation and
 * fractions. Two sweeps then compare whole counts with their binary form, and the last test holds
 * to_weight_bits against to_weight_bits_by_steps on random and boundary values.
 */
#include "calc/links/weight_bits.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace varn {
namespace {

// Gives the double nearest to the decimal text. Text that is no number gives 0, since the end of
// the parse is not checked.
double typed(const char* text) { return std::strtod(text, nullptr); }

struct WeightCase {
  const char* what;
  double value;
  WeightTable table;
  const char* bits;
  double remainder;
  double tolerance;  // 0: the remainder is exact
};

TEST(WeightBits, EdgeCases) {
  // When every bit is set, the remainder is what exceeds the sum of all weights: 70000 in W16
  // leaves 70000 - 65535 = 4465. A negative value sets no bit and comes back whole. 249.99 in
  // A6k25 gives 100111, which is 39 * 6.25 = 243.75, and leaves 6.24.
  const WeightCase cases[] = {
      {"zero W16", 0, W16, "0000000000000000", 0, 0},
      {"zero A6k25", 0, A6k25, "000000", 0, 0},
      {"negative stays as remainder", -5, N5k, "0000000000", -5, 0},
      {"negative fraction", -0.5, A6k25, "000000", -0.5, 0},
      {"saturates W16", 70000, W16, "1111111111111111", 4465, 0},
      {"start weight saturates N5k", 1024, N5k, "1111111111", 1, 0},
      {"saturates A6k25", 400, A6k25, "111111", 6.25, 0},
      {"equal to the last weight", 250, N6k25, "0000000001", 0, 0},
      {"equal to the first weight", 32768, W16, "1000000000000000", 0, 0},
      {"equal to 12.5", 12.5, A6k25, "000010", 0, 0},
      {"just below the start weight", typed("1023.999"), N5k, "1111111111", 0.999, 1e-12},
      {"249.99 kHz", typed("249.99"), A6k25, "100111", 6.24, 1e-12},
      {"fraction lands in the remainder", typed("2.4"), A5k, "000010", 0.4, 1e-15},
      {"in range with a fraction", 65535.5, W16, "1111111111111111", 0.5, 0},
      {"a whole count", 36001, W16, "1000110010100001", 0, 0},
  };
  for (const WeightCase& c : cases) {
    const WeightBits out = to_weight_bits(c.value, c.table);
    EXPECT_EQ(out.bits.view(), c.bits) << c.what;
    EXPECT_EQ(out.bits.size(), static_cast<std::size_t>(c.table.digits)) << c.what;
    if (c.tolerance == 0) {
      EXPECT_EQ(out.remainder, c.remainder) << c.what;
    } else {
      // The double for 2.4 less 2 is not the double for 0.4, so such rows need a tolerance. It
      // grows with the value, as the spacing of doubles does.
      EXPECT_NEAR(out.remainder, c.remainder, c.tolerance) << c.what;
    }
  }
}

TEST(WeightBits, JustBelowTheStartWeightKeepsTheExactFraction) {
  // 1023.999 - 1023 is exact in a double, so the remainder is exactly what is left.
  const double value = typed("1023.999");
  EXPECT_EQ(to_weight_bits(value, N5k).remainder, value - 1023);
}

TEST(WeightBits, EveryWholeCountIsItsBinaryForm) {
  for (unsigned count = 0; count < 65536; ++count) {
    const std::string expected = std::bitset<16>(count).to_string();
    const WeightBits out = to_weight_bits(count, W16);
    ASSERT_EQ(out.bits.view(), expected) << count;
    ASSERT_EQ(out.remainder, 0) << count;
  }
}

TEST(WeightBits, EveryMultipleOf250kHzIsItsBinaryFormAndTheRestIsLeft) {
  // The largest input, 1023 * 250 + 6.25 = 255756.25, is still below the start weight of 256000,
  // so no row saturates.
  for (unsigned n = 0; n < 1024; ++n) {
    const std::string expected = std::bitset<10>(n).to_string();
    // 6.25 kHz above the multiple: the rest is left for the A conversion.
    const WeightBits out = to_weight_bits(n * 250.0 + 6.25, N6k25);
    ASSERT_EQ(out.bits.view(), expected) << n;
    ASSERT_EQ(out.remainder, 6.25) << n;
  }
}

// The quick conversion of a count in range against the calculator's steps, digit for
// digit and bit for bit of the remainder: whole multiples of the last weight and their
// neighbours one bit away, fractions, values around 0 and the start weight, and tables
// of odd weights (whose multiples are not all exact, and take the steps).
TEST(WeightBits, AgreesWithTheStepsOfTheCalculator) {
  const WeightTable tables[] = {W16,    N5k,          A5k,        N6k25,       A6k25,
                                {3, 5}, {1000.1, 20}, {0.75, 12}, {1e-310, 4}, {5e15, 32}};
  std::mt19937_64 random(20261226);
  // Remainders are compared as bit patterns because == would reject two equal NaNs and accept 0.0
  // for -0.0.
  const auto same = [](const WeightBits& a, const WeightBits& b) {
    return a.bits == b.bits && a.saturated == b.saturated &&
           std::bit_cast<std::uint64_t>(a.remainder) == std::bit_cast<std::uint64_t>(b.remainder);
  };
  for (const WeightTable& table : tables) {
    // The last weight: 65536 / 2^16 = 1 for W16, 3 / 2^5 = 0.09375 for {3, 5}. The start weight is
    // thus twice the first weight, and the first value out of range.
    const double unit = std::ldexp(table.start_weight, -table.digits);
    const double count_range = std::ldexp(1.0, table.digits);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  table.start_weight,
                                  std::nextafter(table.start_weight, 0.0),
                                  unit,
                                  std::nextafter(unit, 0.0),
                                  -unit,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int round = 0; round < 40000; ++round) {
      // A random whole number from 0 to 2^digits - 1. Scaling by powers of two is exact, so it
      // never reaches count_range.
      const double whole = std::floor(static_cast<double>(random() % (1ULL << 53)) /
                                      static_cast<double>(1ULL << 53) * count_range);
      const double multiple = whole * unit;
      values.push_back(multiple);
      values.push_back(std::nextafter(multiple, 0.0));
      values.push_back(std::nextafter(multiple, table.start_weight * 2));
      // Spreads from a tenth of the start weight below zero to almost a tenth above it, so
      // negative and saturating values occur too.
      values.push_back(static_cast<double>(random() % 1000000) / 1e6 * table.start_weight * 1.2 -
                       table.start_weight * 0.1);
      values.push_back(multiple + static_cast<double>(random() % 1000) / 1000 * unit);
    }
    for (const double value : values) {
      ASSERT_TRUE(same(to_weight_bits(value, table), to_weight_bits_by_steps(value, table)))
          << std::hexfloat << value << " in " << table.start_weight << "/" << table.digits;
    }
  }
}

}  // namespace
}  // namespace varn
