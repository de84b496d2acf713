#include "console/number/number_format.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "console/number/extended.hpp"
#include "console/number/powers_of_ten.hpp"

namespace varn {
namespace {

constexpr int digit_count = 16;
// 922 × 2^-64 is just under half a unit of the 16th decimal digit (about 922.34 ×
// 2^-64), so adding it rounds to nearest, with exact halves going down.
constexpr std::uint64_t half_unit = 922;
constexpr std::uint16_t exponent_bias = 16383;

struct Digits {
  std::array<char, digit_count> digit{};  // d1 to dn as characters
  int count = 0;                          // n
  int exponent = 0;                       // X: magnitude = d1…dn × 10^X
};

// The decimal exponent estimate from the biased exponent and the top 8 significand
// bits: right, or one too small. 19728 / 65536 is log10(2) in 16-bit fixed point.
int estimate_decimal_exponent(Extended a) {
  const std::int32_t e = a.biased_exponent();
  const auto t = static_cast<std::int32_t>(a.significand() >> 56);
  const std::int32_t k_scaled = 19728 * e + 77 * (e / 256) + 154 * t - 323162868;
  return k_scaled >> 16;  // floor division: the shift of a signed value is arithmetic
}

// A 72-bit binary fraction: 64 bits, then 8 further bits below them.
struct Fraction72 {
  std::uint64_t high;
  std::uint32_t low8;

  // Multiplies by ten and returns the integer part that leaves the fraction.
  int times_ten_integer_part() {
    const std::uint32_t low = low8 * 10U;
    low8 = low & 0xFFU;
    const std::uint64_t p0 = (high & 0xFFFFFFFFU) * 10U + (low >> 8);
    const std::uint64_t p1 = (high >> 32) * 10U + (p0 >> 32);
    high = (p1 << 32) | (p0 & 0xFFFFFFFFU);
    return static_cast<int>(p1 >> 32);
  }
};

// The magnitude rounded at the 16th significant digit by the reference procedure.
Digits generate_digits(Extended a) {
  int k = estimate_decimal_exponent(a);
  Extended v = scale_by_power_of_ten(a, -k);
  // 1 − 922 × 2^-64: the significand 2^64 − 922 with the exponent of [0.5, 1).
  const Extended upper =
      Extended::from_bits(false, exponent_bias - 1, std::uint64_t{0} - half_unit);
  if (v >= upper) {
    v = v * scale_by_power_of_ten(Extended::from_uint64(1), -1);
    ++k;
  }
  // v lies in [0.1, 1), so its exponent is 1 to 4 below that of 1: shift the
  // significand right by 0 to 3 places to align it as a fraction.
  const int shift = (exponent_bias - 1) - v.biased_exponent();
  const std::uint64_t significand = v.significand();
  Fraction72 fraction{significand >> shift,
                      static_cast<std::uint32_t>((significand << (8 - shift)) & 0xFFU)};
  fraction.high += half_unit;

  Digits out;
  int last_non_zero = 0;
  for (int i = 0; i < digit_count; ++i) {
    const int d = fraction.times_ten_integer_part();
    out.digit[static_cast<std::size_t>(i)] = static_cast<char>('0' + d);
    if (d != 0) last_non_zero = i + 1;
  }
  out.count = last_non_zero;
  out.exponent = k - out.count;
  return out;
}

}  // namespace

std::string format_number(double value) {
  // Longest text: sign, 16 digits, point, "D", exponent sign, three digits.
  std::array<char, 24> text{};
  std::size_t length = 0;
  const auto put = [&](char c) { text[length++] = c; };

  // The program writes only finite numbers; these texts keep the digit generation
  // away from values it has no scaling for.
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  const Extended a = Extended::from_double(value);
  if (a == Extended::from_uint64(0)) return " 0";
  put(a.negative() ? '-' : ' ');
  const Digits g = generate_digits(a.negative() ? -a : a);
  const int n = g.count;
  const int x = g.exponent;
  const auto digit = [&](int i) { return g.digit[static_cast<std::size_t>(i)]; };

  if (x >= -digit_count && x + n <= digit_count) {
    if (x >= 0) {
      for (int i = 0; i < n; ++i) put(digit(i));
      for (int i = 0; i < x; ++i) put('0');
    } else if (x > -n) {
      for (int i = 0; i < n + x; ++i) put(digit(i));
      put('.');
      for (int i = n + x; i < n; ++i) put(digit(i));
    } else {
      put('.');
      for (int i = 0; i < -x - n; ++i) put('0');
      for (int i = 0; i < n; ++i) put(digit(i));
    }
  } else {
    put(digit(0));
    if (n > 1) {
      put('.');
      for (int i = 1; i < n; ++i) put(digit(i));
    }
    put('D');
    int shown = x + n - 1;
    put(shown < 0 ? '-' : '+');
    if (shown < 0) shown = -shown;
    if (shown >= 100) put(static_cast<char>('0' + shown / 100));
    put(static_cast<char>('0' + shown / 10 % 10));
    put(static_cast<char>('0' + shown % 10));
  }
  return std::string(text.data(), length);
}

}  // namespace varn
