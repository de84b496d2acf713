#include "console/number/extended_software.hpp"

#include <bit>
#include <cstring>
#include <utility>

namespace varn {
namespace {

using extended_format::exponent_bias;
using extended_format::integer_bit;
using extended_format::quiet_bit;
using extended_format::top_exponent;
constexpr std::uint64_t low_32_bits = 0xFFFFFFFFU;

// ---- 128-bit unsigned numbers on two 64-bit limbs (no compiler extension needed)

struct U128 {
  std::uint64_t hi;
  std::uint64_t lo;
};

U128 multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & low_32_bits, a1 = a >> 32, b0 = b & low_32_bits, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Below 3 * 2^32.
  const std::uint64_t middle = (p00 >> 32) + (p01 & low_32_bits) + (p10 & low_32_bits);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & low_32_bits)};
}

// Shifts right and folds every bit shifted out into the lowest bit, so that rounding
// still sees that something non-zero lay below.
U128 shift_right_sticky(U128 m, unsigned n) {
  if (n == 0) return m;
  if (n < 64) {
    const bool lost = (m.lo << (64 - n)) != 0;
    return {m.hi >> n, (m.lo >> n) | (m.hi << (64 - n)) | (lost ? 1U : 0U)};
  }
  if (n == 64) return {0, m.hi | (m.lo != 0 ? 1U : 0U)};
  if (n < 128) {
    const bool lost = (m.lo | (m.hi << (128 - n))) != 0;
    return {0, (m.hi >> (n - 64)) | (lost ? 1U : 0U)};
  }
  return {0, (m.hi | m.lo) != 0 ? 1U : 0U};
}

U128 shift_left(U128 m, unsigned n) {  // n below 128
  if (n == 0) return m;
  if (n < 64) return {(m.hi << n) | (m.lo >> (64 - n)), m.lo << n};
  return {m.lo << (n - 64), 0};
}

unsigned leading_zeros(U128 m) {
  return m.hi != 0 ? static_cast<unsigned>(std::countl_zero(m.hi))
                   : 64U + static_cast<unsigned>(std::countl_zero(m.lo));
}

// (high * 2^64 + low) / divisor for a divisor with its top bit set and high below the
// divisor, so that the quotient fits in 64 bits. Long division in base 2^32 (two
// quotient digits); with a normalised two-digit divisor the digit estimate, once
// corrected against the lower divisor digit, is exact.
std::uint64_t divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                     std::uint64_t& remainder) {
  const std::uint64_t d1 = divisor >> 32, d0 = divisor & low_32_bits;
  const std::uint64_t n1 = low >> 32, n0 = low & low_32_bits;

  std::uint64_t q1 = high / d1;
  std::uint64_t r = high - q1 * d1;
  while (q1 > low_32_bits || q1 * d0 > ((r << 32) | n1)) {
    --q1;
    r += d1;
    if (r > low_32_bits) break;
  }
  // Exact modulo 2^64: below the divisor.
  const std::uint64_t middle = (high << 32) + n1 - q1 * divisor;

  std::uint64_t q0 = middle / d1;
  r = middle - q0 * d1;
  while (q0 > low_32_bits || q0 * d0 > ((r << 32) | n0)) {
    --q0;
    r += d1;
    if (r > low_32_bits) break;
  }
  remainder = (middle << 32) + n0 - q0 * divisor;
  return (q1 << 32) | q0;
}

// ---- Operands taken apart

enum class Kind { Zero, Finite, Infinity, NaN, Invalid };

// A finite value is significand / 2^63 * 2^(exponent - bias) with the integer bit set;
// denormals are normalised here, so their exponent goes below 1.
struct Unpacked {
  Kind kind;
  bool negative;
  int exponent;
  std::uint64_t significand;
};

Unpacked unpack(SoftwareExtended x) {
  const int field = x.biased_exponent();
  const std::uint64_t sig = x.significand();
  const bool neg = x.negative();
  if (field == top_exponent) {
    if ((sig & integer_bit) == 0)
      return {Kind::Invalid, neg, field, sig};  // pseudo-infinity or pseudo-NaN
    return {sig == integer_bit ? Kind::Infinity : Kind::NaN, neg, field, sig};
  }
  if (field == 0) {
    if (sig == 0) return {Kind::Zero, neg, 0, 0};
    // Denormal (or pseudo-denormal, whose integer bit is set): the exponent is that of field 1.
    const int zeros = std::countl_zero(sig);
    return {Kind::Finite, neg, 1 - zeros, sig << zeros};
  }
  if ((sig & integer_bit) == 0) return {Kind::Invalid, neg, field, sig};  // unnormal
  return {Kind::Finite, neg, field, sig};
}

// The common case, taken apart without the tests of unpack: a normal number (neither
// zero, denormal, infinite, NaN nor an encoding the x87 rejects).
bool is_normal(SoftwareExtended x) {
  return static_cast<unsigned>(x.biased_exponent() - 1) < static_cast<unsigned>(top_exponent - 1) &&
         (x.significand() & integer_bit) != 0;
}
Unpacked unpack_normal(SoftwareExtended x) {
  return {Kind::Finite, x.negative(), x.biased_exponent(), x.significand()};
}

bool is_nan_kind(const Unpacked& u) { return u.kind == Kind::NaN || u.kind == Kind::Invalid; }

SoftwareExtended make(bool negative, int field, std::uint64_t sig) {
  return SoftwareExtended::from_bits(negative, static_cast<std::uint16_t>(field), sig);
}
SoftwareExtended zero(bool negative) { return make(negative, 0, 0); }
SoftwareExtended infinity(bool negative) { return make(negative, top_exponent, integer_bit); }
// The x87's answer to an invalid operation: the negative quiet NaN with only the top
// fraction bit set.
SoftwareExtended default_nan() { return make(true, top_exponent, integer_bit | quiet_bit); }
SoftwareExtended quieted(const Unpacked& nan) {
  return make(nan.negative, top_exponent, nan.significand | quiet_bit);
}

// At least one operand is a NaN or an encoding the x87 rejects; the choice follows
// the x87.
SoftwareExtended propagate_nan(const Unpacked& a, const Unpacked& b) {
  if (a.kind == Kind::Invalid || b.kind == Kind::Invalid) return default_nan();
  if (b.kind != Kind::NaN) return quieted(a);
  if (a.kind != Kind::NaN) return quieted(b);
  const bool a_quiet = (a.significand & quiet_bit) != 0;
  const bool b_quiet = (b.significand & quiet_bit) != 0;
  if (a_quiet != b_quiet) return quieted(a_quiet ? a : b);
  if (a.significand != b.significand) return quieted(a.significand > b.significand ? a : b);
  return make(a.negative && b.negative, top_exponent, a.significand | quiet_bit);
}

// ---- Rounding: the one place where a result is cut to 64 bits

// Whether m.hi, the kept bits, goes up by one for the dropped bits in m.lo.
bool rounds_up(U128 m) {
  return extended_format::rounds_up((m.hi & 1U) != 0, (m.lo >> 63) != 0, (m.lo << 1) != 0);
}

// m (top bit set) / 2^127 * 2^(exponent - bias), rounded to nearest, ties to even.
// Below the normal range the value is first shifted to the denormal position, so it
// is rounded once, at the precision it is stored with.
SoftwareExtended round_pack(bool negative, int exponent, U128 m) {
  if (exponent < 1) {
    m = shift_right_sticky(m, static_cast<unsigned>(1 - exponent));
    exponent = 0;
  }
  std::uint64_t sig = m.hi;
  if (rounds_up(m)) {
    ++sig;
    if (sig == 0) {  // carried out of the top: the next binade
      sig = integer_bit;
      ++exponent;
    }
  }
  if (exponent == 0 && (sig & integer_bit) != 0)
    exponent = 1;  // a denormal rounded up to the smallest normal
  if (exponent >= top_exponent) return infinity(negative);
  return make(negative, exponent, sig);
}

SoftwareExtended pack_exact(const Unpacked& u) {
  return round_pack(u.negative, u.exponent, {u.significand, 0});
}

// ---- The operations on values that are not NaNs

SoftwareExtended add_finite(Unpacked a, Unpacked b) {
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand))
    std::swap(a, b);
  const U128 small =
      shift_right_sticky({b.significand, 0}, static_cast<unsigned>(a.exponent - b.exponent));
  if (a.negative == b.negative) {
    U128 sum{a.significand + small.hi, small.lo};
    if (sum.hi < a.significand) {  // carry out: one bit more
      sum = {(sum.hi >> 1) | integer_bit, (sum.lo >> 1) | (sum.hi << 63) | (sum.lo & 1U)};
      return round_pack(a.negative, a.exponent + 1, sum);
    }
    return round_pack(a.negative, a.exponent, sum);
  }
  U128 diff{a.significand - small.hi - (small.lo != 0 ? 1U : 0U), std::uint64_t{0} - small.lo};
  if (diff.hi == 0 && diff.lo == 0)
    return zero(false);  // exact cancellation gives +0 when rounding to nearest
  // With an exponent gap of 2 or more at most one bit cancels, so the folded sticky
  // bit stays far below the rounding position.
  const unsigned zeros = leading_zeros(diff);
  return round_pack(a.negative, a.exponent - static_cast<int>(zeros), shift_left(diff, zeros));
}

SoftwareExtended multiply_finite(const Unpacked& a, const Unpacked& b) {
  U128 product = multiply(a.significand, b.significand);  // 2^126 to below 2^128
  int exponent = a.exponent + b.exponent - exponent_bias;
  if ((product.hi & integer_bit) != 0) {
    ++exponent;
  } else {
    product = shift_left(product, 1);
  }
  return round_pack(a.negative != b.negative, exponent, product);
}

SoftwareExtended divide_finite(const Unpacked& a, const Unpacked& b) {
  const bool neg = a.negative != b.negative;
  int exponent = a.exponent - b.exponent + exponent_bias;
  std::uint64_t remainder = 0;
  U128 quotient{};
  if (a.significand >= b.significand) {
    // 1 <= a/b < 2: the integer 1, then 64 fraction bits, of which the last is the round bit.
    const std::uint64_t fraction =
        divide(a.significand - b.significand, 0, b.significand, remainder);
    quotient = {integer_bit | (fraction >> 1), (fraction << 63) | (remainder != 0 ? 1U : 0U)};
  } else {
    // 1/2 <= a/b < 1: 64 bits from the division, the round bit from the remainder.
    const std::uint64_t bits = divide(a.significand, 0, b.significand, remainder);
    const std::uint64_t rest = b.significand - remainder;
    const bool round_bit = remainder >= rest;  // 2 * remainder >= divisor
    const bool sticky = round_bit ? remainder != rest : remainder != 0;
    quotient = {bits, (round_bit ? integer_bit : 0U) | (sticky ? 1U : 0U)};
    --exponent;
  }
  return round_pack(neg, exponent, quotient);
}

SoftwareExtended add(const Unpacked& a, const Unpacked& b) {  // b carries its effective sign
  if (a.kind == Kind::Infinity) {
    if (b.kind == Kind::Infinity && a.negative != b.negative) return default_nan();
    return infinity(a.negative);
  }
  if (b.kind == Kind::Infinity) return infinity(b.negative);
  if (a.kind == Kind::Zero)
    return b.kind == Kind::Zero ? zero(a.negative && b.negative) : pack_exact(b);
  if (b.kind == Kind::Zero) return pack_exact(a);
  return add_finite(a, b);
}

enum class Order { Less, Equal, Greater, Unordered };

Order compare(SoftwareExtended x, SoftwareExtended y) {
  const bool normal = is_normal(x) && is_normal(y);
  const Unpacked a = normal ? unpack_normal(x) : unpack(x),
                 b = normal ? unpack_normal(y) : unpack(y);
  if (is_nan_kind(a) || is_nan_kind(b)) return Order::Unordered;
  if (a.kind == Kind::Zero && b.kind == Kind::Zero) return Order::Equal;
  if (a.negative != b.negative) return a.negative ? Order::Less : Order::Greater;
  const auto rank = [](const Unpacked& u) {
    return u.kind == Kind::Zero ? 0 : u.kind == Kind::Finite ? 1 : 2;
  };
  Order magnitude = Order::Equal;
  if (rank(a) != rank(b)) {
    magnitude = rank(a) < rank(b) ? Order::Less : Order::Greater;
  } else if (a.kind == Kind::Finite) {
    if (a.exponent != b.exponent) {
      magnitude = a.exponent < b.exponent ? Order::Less : Order::Greater;
    } else if (a.significand != b.significand) {
      magnitude = a.significand < b.significand ? Order::Less : Order::Greater;
    }
  }
  if (!a.negative || magnitude == Order::Equal) return magnitude;
  return magnitude == Order::Less ? Order::Greater : Order::Less;
}

}  // namespace

// ---- Arithmetic

SoftwareExtended operator+(SoftwareExtended x, SoftwareExtended y) {
  if (is_normal(x) && is_normal(y)) return add_finite(unpack_normal(x), unpack_normal(y));
  const Unpacked a = unpack(x), b = unpack(y);
  if (is_nan_kind(a) || is_nan_kind(b)) return propagate_nan(a, b);
  return add(a, b);
}

SoftwareExtended operator-(SoftwareExtended x, SoftwareExtended y) {
  if (is_normal(x) && is_normal(y)) return add_finite(unpack_normal(x), unpack_normal(-y));
  const Unpacked a = unpack(x);
  Unpacked b = unpack(y);
  if (is_nan_kind(a) || is_nan_kind(b)) return propagate_nan(a, b);  // the NaN keeps its own sign
  b.negative = !b.negative;
  return add(a, b);
}

SoftwareExtended operator*(SoftwareExtended x, SoftwareExtended y) {
  if (is_normal(x) && is_normal(y)) return multiply_finite(unpack_normal(x), unpack_normal(y));
  const Unpacked a = unpack(x), b = unpack(y);
  if (is_nan_kind(a) || is_nan_kind(b)) return propagate_nan(a, b);
  const bool neg = a.negative != b.negative;
  if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
    if (a.kind == Kind::Zero || b.kind == Kind::Zero) return default_nan();
    return infinity(neg);
  }
  if (a.kind == Kind::Zero || b.kind == Kind::Zero) return zero(neg);
  return multiply_finite(a, b);
}

SoftwareExtended operator/(SoftwareExtended x, SoftwareExtended y) {
  if (is_normal(x) && is_normal(y)) return divide_finite(unpack_normal(x), unpack_normal(y));
  const Unpacked a = unpack(x), b = unpack(y);
  if (is_nan_kind(a) || is_nan_kind(b)) return propagate_nan(a, b);
  const bool neg = a.negative != b.negative;
  if (a.kind == Kind::Infinity) return b.kind == Kind::Infinity ? default_nan() : infinity(neg);
  if (b.kind == Kind::Infinity) return zero(neg);
  if (b.kind == Kind::Zero) return a.kind == Kind::Zero ? default_nan() : infinity(neg);
  if (a.kind == Kind::Zero) return zero(neg);
  return divide_finite(a, b);
}

// ---- Comparisons

bool operator==(SoftwareExtended a, SoftwareExtended b) { return compare(a, b) == Order::Equal; }
bool operator<(SoftwareExtended a, SoftwareExtended b) { return compare(a, b) == Order::Less; }
bool operator<=(SoftwareExtended a, SoftwareExtended b) {
  const Order o = compare(a, b);
  return o == Order::Less || o == Order::Equal;
}

// ---- Conversions out

double SoftwareExtended::to_double_outside_normal_range() const {
  const Unpacked u = unpack(*this);
  const std::uint64_t sign = u.negative ? integer_bit : 0U;
  constexpr std::uint64_t infinity_bits = std::uint64_t{0x7FF} << 52;
  std::uint64_t bits = 0;
  switch (u.kind) {
    case Kind::Invalid:
      bits = std::uint64_t{0xFFF8} << 48;  // the double's default NaN
      break;
    case Kind::NaN:  // quieted, the fraction cut to its top 52 bits
      bits = sign | infinity_bits |
             (((u.significand | quiet_bit) >> 11) & ((std::uint64_t{1} << 52) - 1));
      break;
    case Kind::Infinity:
      bits = sign | infinity_bits;
      break;
    case Kind::Zero:
      bits = sign;
      break;
    case Kind::Finite: {
      const int unbiased = u.exponent - exponent_bias;
      if (unbiased >= 1024) {
        bits = sign | infinity_bits;
        break;
      }
      // 53 bits at the normal exponents, fewer below -1022 (a subnormal), rounded once.
      const unsigned shift =
          11U + (unbiased < -1022 ? static_cast<unsigned>(-1022 - unbiased) : 0U);
      const U128 m = shift_right_sticky({u.significand, 0}, shift);
      std::uint64_t mantissa = m.hi;
      if (rounds_up(m)) ++mantissa;
      // Adding the mantissa, integer bit included, to the exponent field one below lets
      // a carry of the rounding move into the exponent (up to infinity) by itself.
      const std::uint64_t field_below =
          unbiased < -1022 ? 0U : static_cast<std::uint64_t>(unbiased + 1022);
      bits = sign | ((field_below << 52) + mantissa);
      break;
    }
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::optional<std::int32_t> SoftwareExtended::to_int32_nearest() const {
  const Unpacked u = unpack(*this);
  if (u.kind == Kind::Zero) return 0;
  if (u.kind != Kind::Finite) return std::nullopt;
  const int unbiased = u.exponent - exponent_bias;
  if (unbiased >= 32) return std::nullopt;  // at least 2^32
  if (unbiased < -1) return 0;              // below one half
  const U128 m = shift_right_sticky({u.significand, 0}, static_cast<unsigned>(63 - unbiased));
  std::uint64_t whole = m.hi;
  if (rounds_up(m)) ++whole;
  constexpr std::uint64_t magnitude_of_minimum = std::uint64_t{1} << 31;
  if (u.negative) {
    if (whole > magnitude_of_minimum) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(whole));
  }
  if (whole >= magnitude_of_minimum) return std::nullopt;
  return static_cast<std::int32_t>(whole);
}

bool SoftwareExtended::is_nan() const { return is_nan_kind(unpack(*this)); }

}  // namespace varn
