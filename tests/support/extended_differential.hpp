#pragma once
// Differential sweep of the two extended implementations: the same operand bits go to
// the x87 unit and to the integer implementation, and every result is compared bit for
// bit. The CI test runs a short sweep, the extended_sweep program a long one; both use
// this one generator, so a failing seed of either replays in the other.
//
// Operands are drawn in shapes that reach the hard cases: every magnitude, the
// denormal and overflow edges, short significands (whose products and sums land on
// rounding ties), exponent gaps around 64 (ties and cancellation in sums),
// significands near the rounding point of a double, the frequencies and constants of
// the calculator, and the decimal conversion's powers of ten.

#include "console/number/extended_hardware.hpp"
#include "console/number/extended_software.hpp"

#ifdef VARN_HAS_HARDWARE_EXTENDED

#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace varn::differential {

struct Bits {
  bool negative = false;
  std::uint16_t exponent = 0;
  std::uint64_t significand = 0;
};

inline HardwareExtended hardware(const Bits& b) {
  return HardwareExtended::from_bits(b.negative, b.exponent, b.significand);
}
inline SoftwareExtended software(const Bits& b) {
  return SoftwareExtended::from_bits(b.negative, b.exponent, b.significand);
}
template <class T>
Bits bits_of(const T& x) {
  return {x.negative(), x.biased_exponent(), x.significand()};
}
inline bool same(const Bits& a, const Bits& b) {
  return a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand;
}
inline std::uint64_t double_bits(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}
inline double double_from(std::uint64_t u) {
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

inline std::string show(const Bits& b) {
  char text[48];
  std::snprintf(text, sizeof text, "%c%04x:%016" PRIx64, b.negative ? '-' : '+', b.exponent,
                b.significand);
  return text;
}
inline std::string show_double(double d) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, double_bits(d));
  return text;
}
inline std::string show(const std::optional<std::int32_t>& i) {
  return i ? std::to_string(*i) : std::string("none");
}

// splitmix64: small, fast, and the same sequence on every compiler.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15U);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  int between(int low, int high) {
    return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low + 1)));
  }
  bool coin() { return (next() & 1U) != 0; }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

 private:
  std::uint64_t state_;
};

constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
constexpr int exponent_bias = 16383;

inline std::uint16_t clamp_exponent(int e, int low = 0, int high = 0x7FFF) {
  return static_cast<std::uint16_t>(e < low ? low : e > high ? high : e);
}

// A canonical encoding with the given biased exponent: integer bit set for a normal
// value or an infinity/NaN, clear for a denormal.
inline Bits canonical(bool negative, int exponent, std::uint64_t significand) {
  const std::uint16_t e = clamp_exponent(exponent);
  if (e == 0) return {negative, 0, significand & ~integer_bit};
  return {negative, e, significand | integer_bit};
}

// The decimal conversion's and the number format's scale factors (10^1 to 10^7,
// 10^8 to 10^56 in steps of 8, 10^64 to 10^320 in steps of 64, and reciprocals),
// built by repeated products; as operands they need only be the same on both sides.
inline const std::vector<Bits>& powers_of_ten() {
  static const std::vector<Bits> table = [] {
    std::vector<Bits> out;
    const HardwareExtended ten = HardwareExtended::from_uint64(10);
    const HardwareExtended one = HardwareExtended::from_uint64(1);
    HardwareExtended p = one;
    for (int k = 1; k <= 320; ++k) {
      p = p * ten;
      if (k <= 7 || (k <= 56 && k % 8 == 0) || k % 64 == 0) {
        out.push_back(bits_of(p));
        out.push_back(bits_of(one / p));
      }
    }
    return out;
  }();
  return table;
}

// The calculator's constants and the multipliers its entries meet.
inline const std::vector<double>& frequency_factors() {
  static const std::vector<double> table = {
      1000,
      12.5,
      200,
      6.25,
      250,
      0.1,
      0.001,
      5,
      25,
      100,
      -21399.9996185302734375,  // the high-band receive offset in kHz
      static_cast<double>(21.4F),
      static_cast<double>(10.7F),
      1e1,
      1e2,
      1e3,
      1e4,
      1e5,
      1e6,
      1e7,
      1e8,
      1e9,
      1e10,
      1e15,
      1e16,
      1e22,
      1e23,
      1e-1,
      1e-2,
      1e-3,
      1e-4,
      1e-5,
      1e-6,
      1e-7,
      1e-8,
      1e-16,
      1e-17};
  return table;
}

// ---- Operand shapes

// A significand whose low bits sit near the rounding point of a double (bit 10).
inline std::uint64_t near_double_rounding(Random& r) {
  const std::uint64_t low = 0x400U + static_cast<std::uint64_t>(r.between(-2, 2));
  return integer_bit | (r.next() & ~std::uint64_t{0x7FF}) | (low & 0x7FFU) |
         (r.below(8) == 0 ? 0x7FFU : 0U);
}

inline std::uint64_t pattern_significand(Random& r) {
  static constexpr std::array<std::uint64_t, 10> patterns = {
      integer_bit,          0xFFFFFFFFFFFFFFFFU,  integer_bit | 1U,    integer_bit | 0x400U,
      integer_bit | 0x3FFU, integer_bit | 0x7FFU, 0xFFFFFFFFFFFFF800U, 0xC000000000000000U,
      0xAAAAAAAAAAAAAAABU,  0x8000000100000000U};
  return patterns[r.below(patterns.size())];
}

inline Bits special_value(Random& r) {
  const bool neg = r.coin();
  switch (r.below(4)) {
    case 0:
      return {neg, 0, 0};  // zero
    case 1:
      return {neg, 0x7FFF, integer_bit};  // infinity
    case 2:
      return {neg, 0x7FFF, integer_bit | (std::uint64_t{1} << 62) | (r.next() >> 2)};  // quiet NaN
    default:
      return {neg, 0x7FFF, integer_bit | ((r.next() >> 2) | 1U)};  // signalling NaN
  }
}

// Encodings the x87 accepts or rejects although no operation produces them.
inline Bits noncanonical_value(Random& r) {
  const bool neg = r.coin();
  switch (r.below(4)) {
    case 0:
      return {neg, 0, integer_bit | r.next()};  // pseudo-denormal
    case 1:
      return {neg, clamp_exponent(r.between(1, 0x7FFE)), r.next() & ~integer_bit};  // unnormal
    case 2:
      return {neg, 0x7FFF, 0};  // pseudo-infinity
    default:
      return {neg, 0x7FFF, (r.next() & ~integer_bit) | 1U};  // pseudo-NaN
  }
}

inline Bits operand(Random& r) {
  const bool neg = r.coin();
  const std::uint64_t shape = r.below(100);
  if (shape < 25) return canonical(neg, r.between(1, 0x7FFE), r.next());  // any magnitude
  if (shape < 45) return canonical(neg, exponent_bias + r.between(-80, 80), r.next());
  if (shape < 57) {  // short significand: the top k bits only
    const int k = r.between(1, 64);
    const std::uint64_t keep = k == 64 ? ~std::uint64_t{0} : ~((std::uint64_t{1} << (64 - k)) - 1);
    return canonical(neg, exponent_bias + r.between(-70, 70), (r.next() | integer_bit) & keep);
  }
  if (shape < 62) return canonical(neg, exponent_bias + r.between(-70, 70), pattern_significand(r));
  if (shape < 70) {  // denormals and the bottom of the normal range
    if (r.coin()) return {neg, 0, r.next() >> r.between(1, 63)};
    return canonical(neg, r.between(1, 70), r.next());
  }
  if (shape < 75)
    return canonical(neg, r.between(0x7FFE - 70, 0x7FFE), r.next());  // top of the range
  if (shape < 85) {  // a double, as the calculator's operands are
    const double d = double_from(r.next());
    return bits_of(HardwareExtended::from_double(std::isnan(d) ? 1.0 : d));
  }
  // Near the rounding point of a double, at normal, subnormal and huge magnitudes.
  if (shape < 93) {
    const int e =
        r.coin() ? exponent_bias + r.between(-1100, 1100)
                 : exponent_bias + (r.coin() ? r.between(-1080, -1018) : r.between(1020, 1025));
    return {neg, clamp_exponent(e, 1, 0x7FFE), near_double_rounding(r)};
  }
  if (shape < 98) return special_value(r);
  return noncanonical_value(r);
}

// A second operand shaped after the first: gaps of a few bits, gaps near 64 that
// put the smaller operand on the round bit, and close neighbours that cancel.
inline Bits partner(Random& r, const Bits& a) {
  const std::uint64_t shape = r.below(100);
  const bool neg = r.coin();
  if (shape < 45) return operand(r);
  if (shape < 70)
    return canonical(neg, a.exponent + r.between(-70, 70),
                     r.coin() ? r.next() : pattern_significand(r));
  if (shape < 80) {
    const int gap = r.between(62, 67);
    const std::uint64_t sig = r.coin() ? pattern_significand(r) : r.next();
    return canonical(neg, a.exponent - gap, sig);
  }
  if (a.exponent == 0 || a.exponent == 0x7FFF) return operand(r);
  if (shape < 90) {  // a product or quotient that lands at the denormal edge
    const int target = r.between(-68, 2);
    const int e =
        r.coin() ? target - a.exponent + exponent_bias : a.exponent - target + exponent_bias;
    if (e < 1 || e > 0x7FFE) return operand(r);
    return canonical(neg, e, r.coin() ? pattern_significand(r) : r.next() | (r.coin() ? 1U : 0U));
  }
  const std::uint64_t nudged = a.significand + static_cast<std::uint64_t>(r.between(-3, 3));
  return canonical(neg, a.exponent, (nudged & integer_bit) != 0 ? nudged : a.significand);
}

// A frequency-like double: 0.001 to 1e6 spread over the decades, entries with a few
// decimals, and the 1.25 kHz raster.
inline double frequency(Random& r) {
  static constexpr std::array<double, 8> tens = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};
  switch (r.below(3)) {
    case 0:
      return std::pow(10.0, -3.0 + 9.0 * r.unit());
    case 1: {
      const double digits = static_cast<double>(r.below(1000000000U) + 1U);
      return digits / tens[r.below(tens.size())];
    }
    default:
      return static_cast<double>(r.between(20000, 520000)) / 800.0;  // 25 to 650 MHz
  }
}

// ---- Tallies

enum class Check {
  Add,
  Subtract,
  Multiply,
  Divide,
  Negate,
  Compare,
  ToDouble,
  ToInt32,
  Classify,
  FromDouble,
  FromUint64,
  FromInt64,
  Chain,
  Count
};
inline constexpr std::array<const char*, static_cast<std::size_t>(Check::Count)> check_names = {
    "add",       "subtract",         "multiply", "divide",      "negate",      "compare",
    "to_double", "to_int32_nearest", "classify", "from_double", "from_uint64", "from_int64",
    "chain"};

struct Tally {
  std::string operation;
  std::uint64_t cases = 0;
  std::uint64_t mismatches = 0;
  std::vector<std::string> examples;  // the first few mismatches
};

class Sweep {
 public:
  explicit Sweep(std::uint64_t seed) : random_(seed) {
    for (const char* name : check_names) tallies_.push_back({name, 0, 0, {}});
  }

  // Random operand pairs: every binary operation, the comparisons, and the
  // conversions out of each operand and each result.
  void run_pairs(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
      const Bits a = operand(random_);
      const Bits b = partner(random_, a);
      check_pair(a, b);
      check_pair(b, a);
    }
  }

  // The calculator's own operations on frequency-like values and its constants,
  // and the decimal conversion's products by powers of ten.
  void run_frequencies(std::uint64_t count) {
    const auto& factors = frequency_factors();
    const auto& powers = powers_of_ten();
    for (std::uint64_t i = 0; i < count; ++i) {
      const double f = frequency(random_);
      const double g = random_.coin() ? frequency(random_) : factors[random_.below(factors.size())];
      const Bits a = bits_of(HardwareExtended::from_double(f));
      check_pair(a, bits_of(HardwareExtended::from_double(g)));
      check_pair(a, powers[random_.below(powers.size())]);
      check_calculator_steps(f, g);
      check_decimal_scaling();
    }
  }

  // Values around the halves and the ends of the 32-bit range.
  void run_integer_rounding(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
      const bool neg = random_.coin();
      const int magnitude = random_.between(-2, 31);  // the integer part has up to 32 bits
      std::uint64_t sig = random_.next() | integer_bit;
      if (random_.coin() && magnitude >= -1 && magnitude < 62) {
        // An exact half, or one unit beside it.
        const unsigned half_bit = static_cast<unsigned>(62 - magnitude);
        sig = (sig & ~((std::uint64_t{2} << half_bit) - 1)) | (std::uint64_t{1} << half_bit);
        sig += static_cast<std::uint64_t>(random_.between(-1, 1));
        sig |= integer_bit;
      }
      Bits x{neg, clamp_exponent(exponent_bias + magnitude), sig};
      if (random_.below(4) == 0)
        x = bits_of(HardwareExtended::from_int64((neg ? -1 : 1) * (std::int64_t{1} << 31) +
                                                 random_.between(-2, 2)));
      check_unary(x);
    }
  }

  // Conversions into the extended format from every kind of double and integer.
  void run_conversions_in(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t raw = random_.next();
      switch (random_.below(4)) {
        case 0:
          raw &= 0x800FFFFFFFFFFFFFU;
          break;  // subnormal or zero
        case 1:
          raw |= 0x7FF0000000000000U;
          break;  // infinity or NaN
        case 2:
          raw = double_bits(frequency(random_));
          break;
        default:
          break;
      }
      const double d = double_from(raw);
      record(Check::FromDouble,
             same(bits_of(HardwareExtended::from_double(d)),
                  bits_of(SoftwareExtended::from_double(d))),
             [&] { return show_double(d); });
      const unsigned length = static_cast<unsigned>(random_.below(64));
      const std::uint64_t u = random_.next() >> length;
      record(Check::FromUint64,
             same(bits_of(HardwareExtended::from_uint64(u)),
                  bits_of(SoftwareExtended::from_uint64(u))),
             [&] { return std::to_string(u); });
      const std::int64_t s = random_.coin() ? static_cast<std::int64_t>(u >> 1)
                                            : -static_cast<std::int64_t>(u >> 1) -
                                                  static_cast<std::int64_t>(random_.below(2));
      record(
          Check::FromInt64,
          same(bits_of(HardwareExtended::from_int64(s)), bits_of(SoftwareExtended::from_int64(s))),
          [&] { return std::to_string(s); });
    }
    for (const std::int64_t s : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN, INT64_MAX}) {
      record(
          Check::FromInt64,
          same(bits_of(HardwareExtended::from_int64(s)), bits_of(SoftwareExtended::from_int64(s))),
          [&] { return std::to_string(s); });
    }
    for (const std::uint64_t u : {std::uint64_t{0}, std::uint64_t{1}, UINT64_MAX}) {
      record(Check::FromUint64,
             same(bits_of(HardwareExtended::from_uint64(u)),
                  bits_of(SoftwareExtended::from_uint64(u))),
             [&] { return std::to_string(u); });
    }
  }

  // Every ordered pair of a table of special and edge values.
  void run_specials() {
    std::vector<Bits> values;
    for (const bool neg : {false, true}) {
      for (const Bits& v : std::initializer_list<Bits>{
               {neg, 0, 0},                                     // zero
               {neg, 0, 1},                                     // smallest denormal
               {neg, 0, integer_bit - 1},                       // largest denormal
               {neg, 0, integer_bit},                           // pseudo-denormal
               {neg, 1, integer_bit},                           // smallest normal
               {neg, exponent_bias, integer_bit},               // 1
               {neg, exponent_bias, integer_bit | 1U},          // 1 + ulp
               {neg, exponent_bias - 1, ~std::uint64_t{0}},     // 1 - ulp/2
               {neg, exponent_bias + 31, integer_bit},          // 2^31
               {neg, exponent_bias + 1023, ~std::uint64_t{0}},  // just above the largest double
               {neg, exponent_bias - 1075, integer_bit},   // half the smallest subnormal double
               {neg, 0x7FFE, ~std::uint64_t{0}},           // largest finite
               {neg, 0x7FFF, integer_bit},                 // infinity
               {neg, 0x7FFF, 0xC000000000000000U},         // quiet NaN, the default one
               {neg, 0x7FFF, 0xC000000000000001U},         // quiet NaN
               {neg, 0x7FFF, 0x8000000000000001U},         // signalling NaN
               {neg, 0x7FFF, 0x8000000000000002U},         // signalling NaN
               {neg, exponent_bias, 0x4000000000000000U},  // unnormal
               {neg, 0x7FFF, 0},                           // pseudo-infinity
               {neg, 0x7FFF, 0x4000000000000000U},         // pseudo-NaN
           }) {
        values.push_back(v);
      }
    }
    for (const Bits& a : values) {
      for (const Bits& b : values) check_pair(a, b);
    }
  }

  [[nodiscard]] const std::vector<Tally>& tallies() const { return tallies_; }
  [[nodiscard]] std::uint64_t total_cases() const {
    std::uint64_t n = 0;
    for (const Tally& t : tallies_) n += t.cases;
    return n;
  }
  [[nodiscard]] std::uint64_t total_mismatches() const {
    std::uint64_t n = 0;
    for (const Tally& t : tallies_) n += t.mismatches;
    return n;
  }
  [[nodiscard]] std::string report() const {
    std::string out;
    char line[128];
    for (const Tally& t : tallies_) {
      std::snprintf(line, sizeof line, "%-18s %14" PRIu64 " cases %10" PRIu64 " mismatches\n",
                    t.operation.c_str(), t.cases, t.mismatches);
      out += line;
      for (const std::string& e : t.examples) out += "    " + e + "\n";
    }
    return out;
  }

 private:
  template <class Describe>
  void record(Check check, bool agreed, Describe describe) {
    Tally* tally = &tallies_[static_cast<std::size_t>(check)];
    ++tally->cases;
    if (agreed) return;
    ++tally->mismatches;
    if (tally->examples.size() < 5) tally->examples.push_back(describe());
  }

  template <class H, class S>
  void check_result(Check operation, const Bits& a, const Bits& b, const H& h, const S& s) {
    const Bits hb = bits_of(h), sb = bits_of(s);
    record(operation, same(hb, sb), [&] {
      return show(a) + " , " + show(b) + " -> x87 " + show(hb) + " software " + show(sb);
    });
  }

  // Conversions out and classification of one value.
  void check_unary(const Bits& x) {
    const HardwareExtended h = hardware(x);
    const SoftwareExtended s = software(x);
    const double hd = h.to_double(), sd = s.to_double();
    record(Check::ToDouble, double_bits(hd) == double_bits(sd),
           [&] { return show(x) + " -> x87 " + show_double(hd) + " software " + show_double(sd); });
    const auto hi = h.to_int32_nearest(), si = s.to_int32_nearest();
    record(Check::ToInt32, hi == si,
           [&] { return show(x) + " -> x87 " + show(hi) + " software " + show(si); });
    record(Check::Classify, h.is_nan() == s.is_nan() && h.is_infinite() == s.is_infinite(),
           [&] { return show(x); });
    check_result(Check::Negate, x, x, -h, -s);
  }

  void check_pair(const Bits& a, const Bits& b) {
    const HardwareExtended ha = hardware(a), hb = hardware(b);
    const SoftwareExtended sa = software(a), sb = software(b);
    const HardwareExtended h_sum = ha + hb, h_diff = ha - hb, h_prod = ha * hb, h_quot = ha / hb;
    const SoftwareExtended s_sum = sa + sb, s_diff = sa - sb, s_prod = sa * sb, s_quot = sa / sb;
    check_result(Check::Add, a, b, h_sum, s_sum);
    check_result(Check::Subtract, a, b, h_diff, s_diff);
    check_result(Check::Multiply, a, b, h_prod, s_prod);
    check_result(Check::Divide, a, b, h_quot, s_quot);
    const unsigned h_order = (ha == hb ? 1U : 0U) | (ha < hb ? 2U : 0U) | (ha <= hb ? 4U : 0U) |
                             (ha > hb ? 8U : 0U) | (ha >= hb ? 16U : 0U);
    const unsigned s_order = (sa == sb ? 1U : 0U) | (sa < sb ? 2U : 0U) | (sa <= sb ? 4U : 0U) |
                             (sa > sb ? 8U : 0U) | (sa >= sb ? 16U : 0U);
    record(Check::Compare, h_order == s_order, [&] { return show(a) + " , " + show(b); });
    check_unary(a);
    for (const Bits& r : {bits_of(h_sum), bits_of(h_diff), bits_of(h_prod), bits_of(h_quot)})
      check_unary(r);
  }

  // The divider arithmetic's expressions, each intermediate compared.
  void check_calculator_steps(double f, double g) {
    const auto step = [&](Check name, auto&& compute) {
      const HardwareExtended h = compute(HardwareExtended{});
      const SoftwareExtended s = compute(SoftwareExtended{});
      const Bits hb = bits_of(h), sb = bits_of(s);
      record(name, same(hb, sb), [&] {
        return show_double(f) + " , " + show_double(g) + " -> x87 " + show(hb) + " software " +
               show(sb);
      });
      record(Check::ToDouble, double_bits(h.to_double()) == double_bits(s.to_double()),
             [&] { return show(hb); });
      record(Check::ToInt32, h.to_int32_nearest() == s.to_int32_nearest(),
             [&] { return show(hb); });
    };
    const auto d = [](auto type, double v) { return decltype(type)::from_double(v); };
    step(Check::Chain, [&](auto t) {
      return (d(t, f) * d(t, 1000) + d(t, -21399.9996185302734375)) / d(t, 12.5);
    });
    step(Check::Chain, [&](auto t) { return d(t, f) * d(t, 1000) / d(t, 12.5); });
    step(Check::Chain, [&](auto t) { return d(t, f) * d(t, 1000) / d(t, 200); });
    step(Check::Chain, [&](auto t) { return d(t, (d(t, f) - d(t, g)).to_double()) * d(t, 1000); });
    step(Check::Chain,
         [&](auto t) { return d(t, (d(t, f) * d(t, 1000)).to_double()) / d(t, 200); });
    step(Check::Chain,
         [&](auto t) { return d(t, std::fmod(std::nearbyint(f * 1000), 200.0)) / d(t, g); });
    // A weight of the bit strings.
    const double weight = std::ldexp(1.0, static_cast<int>(random_.below(20)) - 3);
    step(Check::Chain, [&](auto t) { return d(t, f) - d(t, weight); });
  }

  // The decimal conversion: up to 18 digits loaded exactly, scaled by up to three
  // powers of ten, stored as a double.
  void check_decimal_scaling() {
    const auto& powers = powers_of_ten();
    const std::uint64_t digits = random_.below(1000000000000000000U);
    Bits factors[3];
    const std::uint64_t count = 1 + random_.below(3);
    for (std::uint64_t i = 0; i < count; ++i) factors[i] = powers[random_.below(powers.size())];
    HardwareExtended h = HardwareExtended::from_uint64(digits);
    SoftwareExtended s = SoftwareExtended::from_uint64(digits);
    for (std::uint64_t i = 0; i < count; ++i) {
      h = h * hardware(factors[i]);
      s = s * software(factors[i]);
      check_result(Check::Chain, bits_of(HardwareExtended::from_uint64(digits)), factors[i], h, s);
    }
    record(Check::ToDouble, double_bits(h.to_double()) == double_bits(s.to_double()),
           [&] { return show(bits_of(h)); });
  }

  Random random_;
  std::vector<Tally> tallies_;
};

}  // namespace varn::differential

#endif
