#pragma once
// The 80-bit extended value (64-bit significand, 15-bit exponent, bias 16383) through
// which every computation of the calculator and the number conversions goes. Each
// operation rounds to nearest, ties to even; store to a double only through
// to_double(), so that every rounding of a stored value is visible in the code.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace varn {

static_assert(std::numeric_limits<long double>::digits == 64,
              "this build needs the x87 80-bit long double (64-bit significand)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "this build needs the x87 80-bit long double (15-bit exponent)");

class Extended {
 public:
  constexpr Extended() = default;

  // Exact: every double and every 64-bit integer fits in the significand.
  static Extended from_double(double d) { return Extended(static_cast<long double>(d)); }
  static Extended from_uint64(std::uint64_t u) { return Extended(static_cast<long double>(u)); }
  static Extended from_int64(std::int64_t i) { return Extended(static_cast<long double>(i)); }
  // Raw fields: sign, biased exponent (0 to 32767) and the 64-bit significand with its
  // explicit integer bit.
  static Extended from_bits(bool negative, std::uint16_t biased_exponent, std::uint64_t significand) {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &significand, 8);
    const std::uint16_t top = static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | (biased_exponent & 0x7FFFU));
    std::memcpy(raw + 8, &top, 2);
    long double v;
    std::memcpy(&v, raw, sizeof v);
    return Extended(v);
  }

  friend Extended operator+(Extended a, Extended b) { return Extended(a.v_ + b.v_); }
  friend Extended operator-(Extended a, Extended b) { return Extended(a.v_ - b.v_); }
  friend Extended operator*(Extended a, Extended b) { return Extended(a.v_ * b.v_); }
  friend Extended operator/(Extended a, Extended b) { return Extended(a.v_ / b.v_); }
  friend Extended operator-(Extended a) { return Extended(-a.v_); }
  friend bool operator==(Extended a, Extended b) { return a.v_ == b.v_; }
  friend bool operator<(Extended a, Extended b) { return a.v_ < b.v_; }
  friend bool operator<=(Extended a, Extended b) { return a.v_ <= b.v_; }
  friend bool operator>(Extended a, Extended b) { return a.v_ > b.v_; }
  friend bool operator>=(Extended a, Extended b) { return a.v_ >= b.v_; }

  // The store to a double: round to nearest, ties to even; beyond the double range
  // this gives an infinity, which callers that must trap check for.
  [[nodiscard]] double to_double() const { return static_cast<double>(v_); }

  // Round to the nearest signed 32-bit integer, ties to even; empty when the value is
  // not a number or the rounded value lies outside the 32-bit range.
  [[nodiscard]] std::optional<std::int32_t> to_int32_nearest() const {
    if (!(v_ == v_)) return std::nullopt;
    const long double r = std::nearbyint(v_);  // default rounding mode: ties to even
    if (r < -2147483648.0L || r > 2147483647.0L) return std::nullopt;
    return static_cast<std::int32_t>(r);
  }

  [[nodiscard]] bool is_nan() const { return !(v_ == v_); }
  [[nodiscard]] bool is_infinite() const { return v_ == std::numeric_limits<long double>::infinity() || v_ == -std::numeric_limits<long double>::infinity(); }
  [[nodiscard]] bool negative() const { return (top_bits() & 0x8000U) != 0; }
  [[nodiscard]] std::uint16_t biased_exponent() const { return static_cast<std::uint16_t>(top_bits() & 0x7FFFU); }
  [[nodiscard]] std::uint64_t significand() const {
    std::uint64_t s;
    std::memcpy(&s, &v_, 8);
    return s;
  }

 private:
  explicit Extended(long double v) : v_(v) {}
  [[nodiscard]] std::uint16_t top_bits() const {
    std::uint16_t t;
    std::memcpy(&t, reinterpret_cast<const unsigned char*>(&v_) + 8, 2);
    return t;
  }

  long double v_ = 0.0L;
};

}  // namespace varn
