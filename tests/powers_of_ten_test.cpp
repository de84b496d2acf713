// Proves that every factor of the power-of-ten table is the extended value nearest
// the exact power, with exact integer arithmetic of its own.
#include "console/number/powers_of_ten.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "console/number/extended.hpp"

namespace varn {
namespace {

// Just enough of an unsigned big integer for the proof: 32-bit limbs, low first.
class BigUnsigned {
 public:
  explicit BigUnsigned(std::uint64_t v) {
    limbs_ = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    trim();
  }
  static BigUnsigned power_of_ten(int k) {
    BigUnsigned r(1);
    for (int i = 0; i < k; ++i) r.multiply(10);
    return r;
  }
  static BigUnsigned power_of_two(int k) { return BigUnsigned(1).shifted_left(k); }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t p = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  [[nodiscard]] BigUnsigned times(const BigUnsigned& other) const {
    std::vector<std::uint32_t> r(limbs_.size() + other.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
        const std::uint64_t p = std::uint64_t{limbs_[i]} * other.limbs_[j] + r[i + j] + carry;
        r[i + j] = static_cast<std::uint32_t>(p);
        carry = p >> 32;
      }
      r[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    BigUnsigned out(0);
    out.limbs_ = std::move(r);
    out.trim();
    return out;
  }
  [[nodiscard]] BigUnsigned shifted_left(int bits) const {
    std::vector<std::uint32_t> r(static_cast<std::size_t>(bits / 32), 0);
    const int s = bits % 32;
    std::uint32_t carry = 0;
    for (std::uint32_t limb : limbs_) {
      r.push_back(s == 0 ? limb : (limb << s) | carry);
      carry = s == 0 ? 0 : limb >> (32 - s);
    }
    r.push_back(carry);
    BigUnsigned out(0);
    out.limbs_ = std::move(r);
    out.trim();
    return out;
  }
  // |a − b|
  friend BigUnsigned distance(const BigUnsigned& a, const BigUnsigned& b) {
    const BigUnsigned& hi = a < b ? b : a;
    const BigUnsigned& lo = a < b ? a : b;
    BigUnsigned r = hi;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < r.limbs_.size(); ++i) {
      std::int64_t d = std::int64_t{r.limbs_[i]} - borrow -
                       (i < lo.limbs_.size() ? std::int64_t{lo.limbs_[i]} : 0);
      borrow = d < 0 ? 1 : 0;
      if (d < 0) d += std::int64_t{1} << 32;
      r.limbs_[i] = static_cast<std::uint32_t>(d);
    }
    r.trim();
    return r;
  }
  friend bool operator<(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                        b.limbs_.rend());
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// True when m × 2^shift lies within half a unit (2^(shift−1)) of 10^k, k of either
// sign. All sides are scaled to integers first:
//   k ≥ 0:  |2m·2^shift − 2·10^k| < 2^shift
//   k < 0:  |2m·10^|k| − 2^(1−shift)| < 10^|k|   (shift < 0 for every such factor)
bool nearest_to_power_of_ten(std::uint64_t m, int shift, int k) {
  const BigUnsigned twice_m = BigUnsigned(m).shifted_left(1);
  if (k >= 0) {
    const BigUnsigned twice_power = BigUnsigned::power_of_ten(k).shifted_left(1);
    if (shift >= 0) {
      return distance(twice_m.shifted_left(shift), twice_power) < BigUnsigned::power_of_two(shift);
    }
    return distance(twice_m, twice_power.shifted_left(-shift)) < BigUnsigned(1);
  }
  const BigUnsigned power = BigUnsigned::power_of_ten(-k);
  return distance(twice_m.times(power), BigUnsigned::power_of_two(1 - shift)) < power;
}

TEST(PowersOfTen, EveryFactorIsTheExtendedValueNearestTheExactPower) {
  std::vector<int> table;
  for (int d = 1; d <= 7; ++d) table.insert(table.end(), {d, 8 * d, 64 * d});
  for (int magnitude : table) {
    for (int k : {magnitude, -magnitude}) {
      // Scaling 1 by a power with a single octal digit is one exact product: the factor.
      const Extended f = scale_by_power_of_ten(Extended::from_uint64(1), k);
      SCOPED_TRACE(k);
      EXPECT_FALSE(f.negative());
      // Normalised, and not at the bottom of its binade, where the spacing below halves.
      EXPECT_GT(f.significand(), std::uint64_t{1} << 63);
      const int shift = f.biased_exponent() - 16383 - 63;
      EXPECT_TRUE(nearest_to_power_of_ten(f.significand(), shift, k));
    }
  }
}

TEST(PowersOfTen, TheProofRejectsAFactorOneUnitOff) {
  // 10^32 is 0x9DC5ADA82B70B59D.F0… × 2^43: the unit above is nearest, the one below not.
  EXPECT_TRUE(nearest_to_power_of_ten(0x9DC5ADA82B70B59EU, 43, 32));
  EXPECT_FALSE(nearest_to_power_of_ten(0x9DC5ADA82B70B59DU, 43, 32));
  // 10^-1 is 0xCCCCCCCCCCCCCCCC.CC… × 2^-67.
  EXPECT_TRUE(nearest_to_power_of_ten(0xCCCCCCCCCCCCCCCDU, -67, -1));
  EXPECT_FALSE(nearest_to_power_of_ten(0xCCCCCCCCCCCCCCCCU, -67, -1));
  EXPECT_TRUE(nearest_to_power_of_ten(0xA000000000000000U, -60, 1));
  EXPECT_FALSE(nearest_to_power_of_ten(0xA000000000000001U, -60, 1));
}

TEST(PowersOfTen, ScalingTakesOneRoundedProductPerOctalDigitUnitsFirst) {
  // 83 = 0o123 and 346 = 0o532: the products go units, eights, sixty-fours.
  const Extended one = Extended::from_uint64(1);
  const auto factor = [&](int k) { return scale_by_power_of_ten(one, k); };
  const Extended x = Extended::from_uint64(123456789012345678U);
  for (int sign : {1, -1}) {
    EXPECT_EQ(scale_by_power_of_ten(x, sign * 83),
              x * factor(sign * 3) * factor(sign * 16) * factor(sign * 64));
    EXPECT_EQ(scale_by_power_of_ten(x, sign * 346),
              x * factor(sign * 2) * factor(sign * 24) * factor(sign * 320));
  }
  EXPECT_EQ(scale_by_power_of_ten(x, 0), x);
  EXPECT_EQ(scale_by_power_of_ten(x, 24), x * factor(24));
}

// The whole-number scaling against the extended one over every exponent it takes: wholes
// of few digits (as typed), of every length, at the rounding ties of both products and of
// the store (exact factors up to 10^24 leave ties behind, as do low bits of 0x400), and
// at the edges of 64 bits.
TEST(PowersOfTen, ScaledDoubleIsTheExtendedScalingStored) {
  std::vector<std::uint64_t> wholes = {
      1, 5, 625, 214, 4500125, 999999999999999999U, std::uint64_t{1} << 63, ~std::uint64_t{0}};
  std::mt19937_64 random(20261226);
  for (std::size_t i = 0; i < 4000; ++i) {
    const std::uint64_t bits = random();
    wholes.push_back(bits >> (i % 64));                           // every length
    wholes.push_back((bits << 11) | 0x400U);                      // a tie of the store to 53 bits
    wholes.push_back(1 + bits % whole_powers_of_ten[1 + i % 8]);  // few digits
  }
  int compared = 0;
  for (const std::uint64_t whole : wholes) {
    if (whole == 0) continue;
    for (int exponent = 1 - scaled_double_exponents; exponent < scaled_double_exponents;
         ++exponent) {
      const double expected =
          scale_by_power_of_ten(Extended::from_uint64(whole), exponent).to_double();
      const double got = scaled_double(whole, exponent);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
          << whole << " x 10^" << exponent;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1500000);
}

}  // namespace
}  // namespace varn
