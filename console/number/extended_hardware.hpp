#pragma once
// The extended value on the arithmetic unit itself: a wrapper of long double where
// long double is the x87 80-bit format (64-bit significand, 15-bit exponent, bias
// 16383). Each operation is one x87 instruction with the default 64-bit precision
// control, so it rounds to nearest, ties to even. Elsewhere this type does not exist
// and VARN_HAS_HARDWARE_EXTENDED stays undefined.

#include <cfloat>

// The preprocessor cannot ask numeric_limits; the <cfloat> macros carry the same
// figures, and the static_asserts below tie the two together.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define VARN_HAS_HARDWARE_EXTENDED 1

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace varn {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the hardware extended value needs the x87 80-bit long double (64-bit significand)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "the hardware extended value needs the x87 80-bit long double (15-bit exponent)");

class HardwareExtended {
 public:
  constexpr HardwareExtended() = default;

  // Exact: every double and every 64-bit integer fits in the significand.
  static HardwareExtended from_double(double d) {
    return HardwareExtended(static_cast<long double>(d));
  }
  static HardwareExtended from_uint64(std::uint64_t u) {
    return HardwareExtended(static_cast<long double>(u));
  }
  static HardwareExtended from_int64(std::int64_t i) {
    return HardwareExtended(static_cast<long double>(i));
  }
  // Raw fields: sign, biased exponent (0 to 32767) and the 64-bit significand with its
  // explicit integer bit.
  static HardwareExtended from_bits(bool negative, std::uint16_t biased_exponent,
                                    std::uint64_t significand) {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &significand, 8);
    const std::uint16_t top =
        static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | (biased_exponent & 0x7FFFU));
    std::memcpy(raw + 8, &top, 2);
    long double v;
    std::memcpy(&v, raw, sizeof v);
    return HardwareExtended(v);
  }

  friend HardwareExtended operator+(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.v_ + b.v_);
  }
  friend HardwareExtended operator-(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.v_ - b.v_);
  }
  friend HardwareExtended operator*(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.v_ * b.v_);
  }
  friend HardwareExtended operator/(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.v_ / b.v_);
  }
  friend HardwareExtended operator-(HardwareExtended a) { return HardwareExtended(-a.v_); }
  friend bool operator==(HardwareExtended a, HardwareExtended b) { return a.v_ == b.v_; }
  friend bool operator<(HardwareExtended a, HardwareExtended b) { return a.v_ < b.v_; }
  friend bool operator<=(HardwareExtended a, HardwareExtended b) { return a.v_ <= b.v_; }
  friend bool operator>(HardwareExtended a, HardwareExtended b) { return a.v_ > b.v_; }
  friend bool operator>=(HardwareExtended a, HardwareExtended b) { return a.v_ >= b.v_; }

  // The store to a double: round to nearest, ties to even; beyond the double range
  // this gives an infinity, which callers that must trap check for.
  [[nodiscard]] double to_double() const { return static_cast<double>(v_); }

  // Round to the nearest signed 32-bit integer, ties to even; empty when the value is
  // not a number or the rounded value lies outside the 32-bit range.
  [[nodiscard]] std::optional<std::int32_t> to_int32_nearest() const {
    if (!(v_ == v_)) return std::nullopt;
    // rint rounds as nearbyint does (the default mode: ties to even) in one instruction;
    // it also raises the inexact flag, which nothing here reads.
    const long double r = std::rint(v_);
    if (r < -2147483648.0L || r > 2147483647.0L) return std::nullopt;
    return static_cast<std::int32_t>(r);
  }

  [[nodiscard]] bool is_nan() const { return !(v_ == v_); }
  [[nodiscard]] bool is_infinite() const {
    return v_ == std::numeric_limits<long double>::infinity() ||
           v_ == -std::numeric_limits<long double>::infinity();
  }
  [[nodiscard]] bool negative() const { return (top_bits() & 0x8000U) != 0; }
  [[nodiscard]] std::uint16_t biased_exponent() const {
    return static_cast<std::uint16_t>(top_bits() & 0x7FFFU);
  }
  [[nodiscard]] std::uint64_t significand() const {
    std::uint64_t s;
    std::memcpy(&s, &v_, 8);
    return s;
  }

 private:
  explicit HardwareExtended(long double v) : v_(v) {}
  [[nodiscard]] std::uint16_t top_bits() const {
    std::uint16_t t;
    std::memcpy(&t, reinterpret_cast<const unsigned char*>(&v_) + 8, 2);
    return t;
  }

  long double v_ = 0.0L;
};

}  // namespace varn

#endif
