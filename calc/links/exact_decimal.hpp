#pragma once
// An exact decimal number: a whole coefficient times a power of ten, of any size. It
// holds what a number text says, digit for digit, so that sums of frequencies and
// steps come out exact where binary fractions would not: 148 MHz + 2 x 6.25 kHz is
// 148.0125 MHz here, never 148.01249999....

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/number/powers_of_ten.hpp"

namespace varn {

class ExactDecimal {
 public:
  ExactDecimal() = default;  // zero

  [[nodiscard]] static ExactDecimal from_integer(std::int64_t value);
  // coefficient x 10^exponent: from_scaled(1465, -1) is 146.5.
  [[nodiscard]] static ExactDecimal from_scaled(std::uint64_t coefficient, int exponent) {
    ExactDecimal out;
    out.set_small(coefficient, exponent, false);
    return out;
  }
  // A decimal text: an optional sign (or the number format's sign blank), digits with
  // at most one point, and an optional exponent after "e", "E" or the number format's
  // "D" (" 450.0125", "-.5", " 1D+16", "9.45375e+01"); nullopt for any other text.
  [[nodiscard]] static std::optional<ExactDecimal> from_text(std::string_view text);
  // A finite double read as the shortest decimal that gives it back: 94.5375 for the
  // double nearest 94.5375, which is the text an operator types, not the binary
  // fraction behind it (94.5374999999999943...). Zero for an infinite or NaN double.
  [[nodiscard]] static ExactDecimal from_shortest(double value);
  // The same for a double of at most six decimals below a million in magnitude (every
  // frequency, IF and step as typed): found without the general conversion. Nothing for
  // any other double.
  [[nodiscard]] static std::optional<ExactDecimal> from_few_decimals(double value);

  // The value times 10^power.
  [[nodiscard]] ExactDecimal shifted(int power) const {
    ExactDecimal out = *this;
    if (!out.is_zero()) out.exponent_ += power;
    return out;
  }
  [[nodiscard]] ExactDecimal times(std::uint32_t factor) const;
  [[nodiscard]] ExactDecimal magnitude() const {
    ExactDecimal out = *this;
    out.negative_ = false;
    return out;
  }
  [[nodiscard]] bool is_negative() const { return negative_; }
  [[nodiscard]] bool is_zero() const { return small_ == 0 && !big_; }
  // A whole number of `unit`s (`unit` above 0): 146520 of 5, but neither 146522 nor 0.5.
  [[nodiscard]] bool is_multiple_of(std::uint32_t unit) const;
  [[nodiscard]] bool is_integer() const { return exponent_ >= 0; }
  // Whether the value is coefficient x 10^exponent, found without making that value.
  [[nodiscard]] bool equals_scaled(std::uint64_t coefficient, int exponent) const;
  // The value when it is a whole number within the 64-bit range.
  [[nodiscard]] std::optional<std::int64_t> to_int64() const { return to_int64_shifted(0); }
  // The same of the value times 10^power, without making that value. Inline: the plan's
  // summary takes every side's frequency so.
  [[nodiscard]] std::optional<std::int64_t> to_int64_shifted(int power) const {
    if (is_zero()) return 0;
    // Canonical: a fraction has a last digit that is not 0, and a coefficient in digits
    // is beyond 64 bits.
    const int exponent = exponent_ + power;
    std::uint64_t value = 0;
    if (big_ || exponent < 0 || exponent >= static_cast<int>(whole_powers_of_ten.size()) ||
        __builtin_mul_overflow(small_, whole_powers_of_ten[static_cast<std::size_t>(exponent)],
                               &value))
      return std::nullopt;
    // The most negative value has a magnitude one above the most positive.
    const std::uint64_t limit = std::uint64_t{1} << 63;
    if (value > limit || (value == limit && !negative_)) return std::nullopt;
    return negative_ ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
  }

  // The whole number floor(a / b), rounded toward minus infinity: 7 / 2 is 3, -7 / 2
  // is -4. `b` must not be zero (zero then).
  [[nodiscard]] static ExactDecimal floor_quotient(const ExactDecimal& a, const ExactDecimal& b);
  // a / b rounded to the nearest multiple of 10^-fraction_digits, halves away from
  // zero: for a quotient that has no finite decimal (146.525 / 3). `b` must not be zero.
  [[nodiscard]] static ExactDecimal rounded_quotient(const ExactDecimal& a, const ExactDecimal& b,
                                                     int fraction_digits);

  friend ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
    return sum(a, b, b.negative_);
  }
  // a + (-b), without the negated copy of b.
  friend ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) {
    return sum(a, b, !b.negative_);
  }
  friend ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b);
  friend ExactDecimal operator-(const ExactDecimal& a) {
    ExactDecimal out = a;
    out.negative_ = !a.negative_ && !a.is_zero();
    return out;
  }
  friend std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b);
  // Each value has one form, so that the members compare as the values do.
  friend bool operator==(const ExactDecimal& a, const ExactDecimal& b) {
    return a.negative_ == b.negative_ && a.small_ == b.small_ && a.exponent_ == b.exponent_ &&
           (a.big_ == b.big_ || (a.big_ && b.big_ && *a.big_ == *b.big_));
  }

  // A plain decimal without exponent and without trailing zeros: "450.0125", "148.01",
  // "0.5", "-5", "0".
  [[nodiscard]] std::string to_string() const;
  // The same text at the end of `out`: inline to the writing of a 64-bit coefficient, as
  // every frequency's is, each writer's lines take a few.
  void append_to(std::string& out) const {
    if (!big_ && small_ != 0) {
      append_small_to(out);
    } else {
      append_other_to(out);
    }
  }

 private:
  using Digits = std::vector<std::uint8_t>;

  // The coefficient's digits, least significant first.
  [[nodiscard]] Digits digits() const;
  // The value of these digits (any number of high and low zeros), in the canonical form.
  void set_digits(Digits digits, int exponent, bool negative);
  // The canonical form of a coefficient in 64 bits: no low zero digit, no sign of zero.
  void set_small(std::uint64_t coefficient, int exponent, bool negative);
  // The order of |a| and |b| where either has its coefficient in digits: kept apart from
  // the comparison of 64-bit coefficients, which then needs no room for digits.
  [[gnu::cold]] static std::strong_ordering compare_big_magnitudes(const ExactDecimal& a,
                                                                   const ExactDecimal& b);
  // a + b with b's sign taken as `b_negative` (b's own, or the other for a - b).
  [[nodiscard]] static ExactDecimal sum(const ExactDecimal& a, const ExactDecimal& b,
                                        bool b_negative);
  // append_to for a coefficient in 64 bits, other than zero; and for zero or digits.
  void append_small_to(std::string& out) const;
  void append_other_to(std::string& out) const;

  // The coefficient is held in 64 bits whenever it fits, which frequencies, steps and
  // counts always do, and as its decimal digits beyond; without low zero digits either
  // way, so that each value has one form.
  bool negative_ = false;
  int exponent_ = 0;         // value = coefficient x 10^exponent_
  std::uint64_t small_ = 0;  // the coefficient while it fits, else 0
  // The coefficient's digits when it does not fit, else none. Digits once made never
  // change, so that copies share them: a copy of any value is a few words.
  std::shared_ptr<const Digits> big_;
};

}  // namespace varn
