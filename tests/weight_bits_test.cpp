#include "calc/links/weight_bits.hpp"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <string>

namespace varn {
namespace {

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
  for (unsigned n = 0; n < 1024; ++n) {
    const std::string expected = std::bitset<10>(n).to_string();
    // 6.25 kHz above the multiple: the rest is left for the A conversion.
    const WeightBits out = to_weight_bits(n * 250.0 + 6.25, N6k25);
    ASSERT_EQ(out.bits.view(), expected) << n;
    ASSERT_EQ(out.remainder, 6.25) << n;
  }
}

}  // namespace
}  // namespace varn
