#pragma once
// The extended value in plain integer arithmetic, so that every platform computes
// the same bits as the x87 unit: a sign, a 15-bit exponent (bias 16383) and a 64-bit
// significand with its explicit integer bit. Every operation rounds to nearest, ties
// to even, over the full range, denormals included, as the x87 does with its default
// 64-bit precision control. NaN results follow the x87 too: an invalid operation
// gives the negative quiet NaN with significand 0xC000000000000000, a NaN operand is
// passed on quieted (of two, the quiet one, else the larger significand, else the
// positive one). Encodings the x87 rejects (unnormals, pseudo-infinities and
// pseudo-NaNs) count as NaN and give that default NaN; pseudo-denormals count as
// their value. Example: from_uint64(1) / from_uint64(3) has the biased exponent
// 0x3FFD and the significand 0xAAAAAAAAAAAAAAAB.

#include <bit>
#include <cstdint>
#include <optional>

namespace varn {

// The fields of the format, for this header and the implementation file.
namespace extended_format {
// The explicit integer bit of the significand.
inline constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
// The bit that tells a quiet NaN from a signalling one.
inline constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;
inline constexpr int exponent_bias = 16383;
inline constexpr int top_exponent = 0x7FFF;  // infinities and NaNs

// Round to nearest, ties to even, the one rounding rule of the type: whether the kept
// bits go up by one, from the lowest kept bit, the first dropped bit (round) and
// whether any dropped bit after it is set (sticky).
constexpr bool rounds_up(bool kept_odd, bool round_bit, bool sticky) {
  return round_bit && (sticky || kept_odd);
}
}  // namespace extended_format

class SoftwareExtended {
 public:
  constexpr SoftwareExtended() = default;

  // Exact: every double and every 64-bit integer fits in the significand. A
  // signalling NaN double comes in quieted. Defined here so that the conversion of a
  // constant folds away.
  static constexpr SoftwareExtended from_double(double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const bool neg = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7FFU);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) {
      return make(neg, top_exponent,
                  fraction == 0 ? integer_bit : integer_bit | quiet_bit | (fraction << 11));
    }
    if (field == 0) {
      if (fraction == 0) return make(neg, 0, 0);
      // A subnormal double, fraction * 2^-1074, is a normal extended value.
      const int zeros = std::countl_zero(fraction);
      return make(neg, exponent_bias + 63 - zeros - 1074, fraction << zeros);
    }
    return make(neg, field - 1023 + exponent_bias, integer_bit | (fraction << 11));
  }
  static constexpr SoftwareExtended from_uint64(std::uint64_t u) {
    return from_magnitude(false, u);
  }
  static constexpr SoftwareExtended from_int64(std::int64_t i) {
    const auto raw = static_cast<std::uint64_t>(i);
    return from_magnitude(i < 0, i < 0 ? std::uint64_t{0} - raw : raw);
  }
  // Raw fields: sign, biased exponent (0 to 32767; higher bits are dropped) and the
  // 64-bit significand with its explicit integer bit.
  static constexpr SoftwareExtended from_bits(bool negative, std::uint16_t biased_exponent,
                                              std::uint64_t significand) {
    return SoftwareExtended(
        static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | (biased_exponent & 0x7FFFU)),
        significand);
  }

  friend SoftwareExtended operator+(SoftwareExtended x, SoftwareExtended y);
  friend SoftwareExtended operator-(SoftwareExtended x, SoftwareExtended y);
  friend SoftwareExtended operator*(SoftwareExtended x, SoftwareExtended y);
  friend SoftwareExtended operator/(SoftwareExtended x, SoftwareExtended y);
  // Flips the sign bit only, NaNs included, like the x87's change of sign.
  friend constexpr SoftwareExtended operator-(SoftwareExtended a) {
    return SoftwareExtended(static_cast<std::uint16_t>(a.sign_exponent_ ^ 0x8000U), a.significand_);
  }
  // IEEE comparisons: a NaN compares unequal and unordered to everything, and the two
  // zeros are equal.
  friend bool operator==(SoftwareExtended a, SoftwareExtended b);
  friend bool operator<(SoftwareExtended a, SoftwareExtended b);
  friend bool operator<=(SoftwareExtended a, SoftwareExtended b);
  friend bool operator>(SoftwareExtended a, SoftwareExtended b) { return b < a; }
  friend bool operator>=(SoftwareExtended a, SoftwareExtended b) { return b <= a; }

  // The store to a double: round to nearest, ties to even, to a subnormal or zero
  // below the normal range; beyond the double range this gives an infinity, which
  // callers that must trap check for.
  [[nodiscard]] double to_double() const {
    // The common case inline: a value in the normal range of a double.
    const int unbiased = biased_exponent() - exponent_bias;
    if (unbiased < -1022 || unbiased > 1023 || (significand_ & integer_bit) == 0) {
      return to_double_outside_normal_range();
    }
    // 53 bits kept, 11 dropped.
    const bool up = extended_format::rounds_up(
        (significand_ & 0x800U) != 0, (significand_ & 0x400U) != 0, (significand_ & 0x3FFU) != 0);
    // Adding the mantissa, integer bit included, to the exponent field one below lets
    // a carry of the rounding move into the exponent (up to infinity) by itself.
    const std::uint64_t magnitude =
        (static_cast<std::uint64_t>(unbiased + 1022) << 52) + (significand_ >> 11) + (up ? 1U : 0U);
    return std::bit_cast<double>(magnitude | (negative() ? integer_bit : 0U));
  }

  // Round to the nearest signed 32-bit integer, ties to even; empty when the value is
  // not a number or the rounded value lies outside the 32-bit range.
  [[nodiscard]] std::optional<std::int32_t> to_int32_nearest() const;

  [[nodiscard]] bool is_nan() const;
  [[nodiscard]] bool is_infinite() const {
    return biased_exponent() == top_exponent && significand_ == integer_bit;
  }
  [[nodiscard]] constexpr bool negative() const { return (sign_exponent_ & 0x8000U) != 0; }
  [[nodiscard]] constexpr std::uint16_t biased_exponent() const {
    return static_cast<std::uint16_t>(sign_exponent_ & 0x7FFFU);
  }
  [[nodiscard]] constexpr std::uint64_t significand() const { return significand_; }

 private:
  static constexpr std::uint64_t integer_bit = extended_format::integer_bit;
  static constexpr std::uint64_t quiet_bit = extended_format::quiet_bit;
  static constexpr int exponent_bias = extended_format::exponent_bias;
  static constexpr int top_exponent = extended_format::top_exponent;

  constexpr SoftwareExtended(std::uint16_t sign_exponent, std::uint64_t significand)
      : significand_(significand), sign_exponent_(sign_exponent) {}
  static constexpr SoftwareExtended make(bool negative, int field, std::uint64_t significand) {
    return from_bits(negative, static_cast<std::uint16_t>(field), significand);
  }
  static constexpr SoftwareExtended from_magnitude(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return SoftwareExtended();  // like the x87 integer load: +0
    const int zeros = std::countl_zero(magnitude);
    return make(negative, exponent_bias + 63 - zeros, magnitude << zeros);
  }
  // Takes every value, the rare ones included.
  [[nodiscard]] double to_double_outside_normal_range() const;

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;  // sign in bit 15, biased exponent below
};

}  // namespace varn
