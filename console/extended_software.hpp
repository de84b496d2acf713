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

#include <cstdint>
#include <optional>

namespace varn {

class SoftwareExtended {
 public:
  constexpr SoftwareExtended() = default;

  // Exact: every double and every 64-bit integer fits in the significand. A
  // signalling NaN double comes in quieted.
  static SoftwareExtended from_double(double d);
  static SoftwareExtended from_uint64(std::uint64_t u);
  static SoftwareExtended from_int64(std::int64_t i);
  // Raw fields: sign, biased exponent (0 to 32767; higher bits are dropped) and the
  // 64-bit significand with its explicit integer bit.
  static constexpr SoftwareExtended from_bits(bool negative, std::uint16_t biased_exponent,
                                              std::uint64_t significand) {
    return SoftwareExtended(
        static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | (biased_exponent & 0x7FFFU)), significand);
  }

  friend SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b);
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
  [[nodiscard]] double to_double() const;

  // Round to the nearest signed 32-bit integer, ties to even; empty when the value is
  // not a number or the rounded value lies outside the 32-bit range.
  [[nodiscard]] std::optional<std::int32_t> to_int32_nearest() const;

  [[nodiscard]] bool is_nan() const;
  [[nodiscard]] bool is_infinite() const {
    return biased_exponent() == 0x7FFFU && significand_ == (std::uint64_t{1} << 63);
  }
  [[nodiscard]] constexpr bool negative() const { return (sign_exponent_ & 0x8000U) != 0; }
  [[nodiscard]] constexpr std::uint16_t biased_exponent() const {
    return static_cast<std::uint16_t>(sign_exponent_ & 0x7FFFU);
  }
  [[nodiscard]] constexpr std::uint64_t significand() const { return significand_; }

 private:
  constexpr SoftwareExtended(std::uint16_t sign_exponent, std::uint64_t significand)
      : significand_(significand), sign_exponent_(sign_exponent) {}

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;  // sign in bit 15, biased exponent below
};

}  // namespace varn
