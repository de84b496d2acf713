#include "calc/links/exact_decimal.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#include "console/number/powers_of_ten.hpp"

namespace varn {
namespace {

using Digits = std::vector<std::uint8_t>;

// coefficient x 10^shift, or false when it passes 64 bits.
bool scaled(std::uint64_t coefficient, int shift, std::uint64_t& out) {
  if (coefficient == 0) {
    out = 0;
    return true;
  }
  if (shift < 0 || shift >= static_cast<int>(whole_powers_of_ten.size())) return false;
  return !__builtin_mul_overflow(coefficient, whole_powers_of_ten[static_cast<std::size_t>(shift)],
                                 &out);
}

int decimal_digits(std::uint64_t value) {
  // From the count of bits: 1233 / 4096 is just above log10(2), so that this is the
  // count of digits or one less, and one comparison with a power of ten tells which.
  // (0 has one digit, as 1 has.)
  const std::uint64_t nonzero = value | 1;
  const int estimate = (static_cast<int>(std::bit_width(nonzero)) * 1233) >> 12;
  return estimate + 1 - (nonzero < whole_powers_of_ten[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// "00" to "99": the digits of a number are written two at a time.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> out{};
  for (std::size_t i = 0; i < 100; ++i) {
    out[2 * i] = static_cast<char>('0' + i / 10);
    out[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return out;
}();

// The low `count` digits of `value`, zeros in front where it has fewer, written so that
// they end at `end`; the value without them (value / 10^count) comes back. Two at a time,
// by the constant 100: no division by a power of ten chosen at run time.
template <class Whole>
Whole put_digits_back_as(char* end, Whole value, int count) {
  for (; count >= 2; count -= 2) {
    const std::size_t pair = 2 * static_cast<std::size_t>(value % 100);
    value /= 100;
    end -= 2;
    std::memcpy(end, &digit_pairs[pair], 2);
  }
  if (count == 1) {
    end[-1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return value;
}

// The same, in 32-bit steps for a value that fits them (every frequency's), which divide
// with a shorter product than 64-bit ones. Inlined where a decimal is written: a call for
// each of its two parts cost about as much as the digits.
[[gnu::always_inline]] inline std::uint64_t put_digits_back(char* end, std::uint64_t value,
                                                            int count) {
  if (value <= std::numeric_limits<std::uint32_t>::max())
    return put_digits_back_as(end, static_cast<std::uint32_t>(value), count);
  return put_digits_back_as(end, value, count);
}

// The digit at decimal position `position` (10^position) of coefficient x 10^exponent.
std::uint8_t digit_at(const Digits& digits, int exponent, int position) {
  const int index = position - exponent;
  if (index < 0 || index >= static_cast<int>(digits.size())) return 0;
  return digits[static_cast<std::size_t>(index)];
}

int top_position(const Digits& digits, int exponent) {
  return exponent + static_cast<int>(digits.size());
}

std::strong_ordering compare_magnitudes(const Digits& a, int a_exp, const Digits& b, int b_exp) {
  if (a.empty() || b.empty()) return a.size() <=> b.size();
  const int top = std::max(top_position(a, a_exp), top_position(b, b_exp));
  const int bottom = std::min(a_exp, b_exp);
  for (int p = top - 1; p >= bottom; --p) {
    const std::uint8_t da = digit_at(a, a_exp, p);
    const std::uint8_t db = digit_at(b, b_exp, p);
    if (da != db) return da <=> db;
  }
  return std::strong_ordering::equal;
}

// |a| + |b| or |a| - |b| (|a| >= |b| for the difference), at the lower exponent.
Digits combine(const Digits& a, int a_exp, const Digits& b, int b_exp, bool subtract,
               int& exponent) {
  exponent = std::min(a_exp, b_exp);
  const int top = std::max(top_position(a, a_exp), top_position(b, b_exp));
  Digits out;
  out.reserve(static_cast<std::size_t>(top - exponent + 1));
  int carry = 0;
  for (int p = exponent; p < top; ++p) {
    int d = digit_at(a, a_exp, p) + (subtract ? -1 : 1) * digit_at(b, b_exp, p) + carry;
    carry = 0;
    if (d < 0) {
      d += 10;
      carry = -1;
    } else if (d >= 10) {
      d -= 10;
      carry = 1;
    }
    out.push_back(static_cast<std::uint8_t>(d));
  }
  if (carry > 0) out.push_back(static_cast<std::uint8_t>(carry));
  return out;
}

// Of two magnitudes in 64 bits: their order. The one of the higher exponent is taken to
// the other's; should it pass 64 bits there, it is the larger.
std::strong_ordering compare_small(std::uint64_t a, int a_exp, std::uint64_t b, int b_exp) {
  std::uint64_t scaled_value = 0;
  if (a_exp > b_exp)
    return scaled(a, a_exp - b_exp, scaled_value) ? scaled_value <=> b
                                                  : std::strong_ordering::greater;
  if (b_exp > a_exp)
    return scaled(b, b_exp - a_exp, scaled_value) ? a <=> scaled_value : std::strong_ordering::less;
  return a <=> b;
}

// ---- Whole numbers as digits, least significant first, no zero at the top --------------

void trim_top(Digits& digits) {
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
}

// The digits times 10^zeros.
Digits with_low_zeros(const Digits& digits, int zeros) {
  Digits out(static_cast<std::size_t>(zeros), 0);
  out.insert(out.end(), digits.begin(), digits.end());
  trim_top(out);
  return out;
}

std::strong_ordering compare_whole(const Digits& a, const Digits& b) {
  if (a.size() != b.size()) return a.size() <=> b.size();
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] <=> b[i];
  return std::strong_ordering::equal;
}

// a -= b, for a >= b.
void subtract_whole(Digits& a, const Digits& b) {
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = a[i] - (i < b.size() ? b[i] : 0) - borrow;
    borrow = d < 0 ? 1 : 0;
    a[i] = static_cast<std::uint8_t>(d + 10 * borrow);
  }
  trim_top(a);
}

// The quotient of a / b (b not zero) by long division, one digit at a time, and the
// remainder into `remainder`.
Digits divide_whole(const Digits& a, const Digits& b, Digits& remainder) {
  Digits quotient(a.size(), 0);
  remainder.clear();
  for (std::size_t i = a.size(); i-- > 0;) {
    remainder.insert(remainder.begin(), a[i]);
    trim_top(remainder);
    std::uint8_t times = 0;
    while (std::is_gteq(compare_whole(remainder, b))) {
      subtract_whole(remainder, b);
      ++times;
    }
    quotient[i] = times;
  }
  trim_top(quotient);
  return quotient;
}

}  // namespace

ExactDecimal::Digits ExactDecimal::digits() const {
  if (big_) return *big_;
  Digits out;
  for (std::uint64_t rest = small_; rest != 0; rest /= 10) {
    out.push_back(static_cast<std::uint8_t>(rest % 10));
  }
  return out;
}

void ExactDecimal::set_small(std::uint64_t coefficient, int exponent, bool negative) {
  big_.reset();
  if (coefficient == 0) {
    small_ = 0;
    exponent_ = 0;
    negative_ = false;
    return;
  }
  while (coefficient % 10 == 0) {
    coefficient /= 10;
    ++exponent;
  }
  small_ = coefficient;
  exponent_ = exponent;
  negative_ = negative;
}

void ExactDecimal::set_digits(Digits digits, int exponent, bool negative) {
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
  std::size_t low_zeros = 0;
  while (low_zeros < digits.size() && digits[low_zeros] == 0) ++low_zeros;
  exponent += static_cast<int>(low_zeros);
  // In 64 bits when it fits: at most 20 digits, and no overflow on the way.
  std::uint64_t coefficient = 0;
  bool fits = digits.size() - low_zeros <= whole_powers_of_ten.size();
  for (std::size_t i = digits.size(); fits && i > low_zeros; --i) {
    fits = !__builtin_mul_overflow(coefficient, 10, &coefficient) &&
           !__builtin_add_overflow(coefficient, digits[i - 1], &coefficient);
  }
  if (fits) {
    set_small(coefficient, exponent, negative);
    return;
  }
  digits.erase(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(low_zeros));
  big_ = std::make_shared<const Digits>(std::move(digits));
  small_ = 0;
  exponent_ = exponent;
  negative_ = negative;
}

ExactDecimal ExactDecimal::from_integer(std::int64_t value) {
  ExactDecimal out;
  // Unsigned, so that the most negative value has a magnitude too.
  out.set_small(
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value), 0,
      value < 0);
  return out;
}

std::optional<ExactDecimal> ExactDecimal::from_text(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == ' ' || text[i] == '-' || text[i] == '+'))
    negative = text[i++] == '-';
  const std::size_t first_digit = i;
  int fraction_digits = 0;
  int digit_count = 0;
  bool point = false;
  for (; i < text.size() && (text[i] == '.' || (text[i] >= '0' && text[i] <= '9')); ++i) {
    if (text[i] == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    ++digit_count;
    if (point) ++fraction_digits;
  }
  if (digit_count == 0) return std::nullopt;
  const std::string_view mantissa = text.substr(first_digit, i - first_digit);
  int written_exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'D')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    const std::size_t first_exponent_digit = i;
    // A double's decimal exponent has at most three digits; more is no such text.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && i - first_exponent_digit < 4; ++i)
      written_exponent = written_exponent * 10 + (text[i] - '0');
    if (i == first_exponent_digit) return std::nullopt;
    if (exponent_negative) written_exponent = -written_exponent;
  }
  if (i != text.size()) return std::nullopt;
  ExactDecimal out;
  const int exponent = written_exponent - fraction_digits;
  std::uint64_t coefficient = 0;
  bool fits = true;
  for (const char c : mantissa) {
    if (c == '.') continue;
    fits = fits && !__builtin_mul_overflow(coefficient, 10, &coefficient) &&
           !__builtin_add_overflow(coefficient, static_cast<std::uint64_t>(c - '0'), &coefficient);
  }
  if (fits) {
    out.set_small(coefficient, exponent, negative);
    return out;
  }
  Digits digits;
  for (auto c = mantissa.rbegin(); c != mantissa.rend(); ++c) {
    if (*c != '.') digits.push_back(static_cast<std::uint8_t>(*c - '0'));
  }
  out.set_digits(std::move(digits), exponent, negative);
  return out;
}

namespace {

// The shortest decimal of a double with at most six decimals below a million (every
// frequency, IF and step as typed), as a whole number of millionths. Below a million a
// millionth is far wider than a double's spacing, so that at most one multiple of it
// divides back into the double; fewer decimals give the same value with low zeros, and
// the canonical form drops those. Nothing when there is no such multiple.
constexpr int few_decimals = 6;

std::optional<std::uint64_t> millionths_of_few_decimals(double value) {
  const auto per_unit = static_cast<double>(whole_powers_of_ten[few_decimals]);
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e6)) return std::nullopt;
  // Only the nearest whole number can be it: the product lies within a ten-thousandth
  // of that multiple (half a double's spacing below a million, times a million, and the
  // product's own rounding). Its whole part is exact, and so is the rest beside it.
  const double product = magnitude * per_unit;
  auto units = static_cast<std::uint64_t>(product);
  if (product - static_cast<double>(units) >= 0.5) ++units;
  if (static_cast<double>(units) / per_unit == magnitude) return units;
  return std::nullopt;
}

}  // namespace

std::optional<ExactDecimal> ExactDecimal::from_few_decimals(double value) {
  const std::optional<std::uint64_t> millionths = millionths_of_few_decimals(value);
  if (!millionths) return std::nullopt;
  ExactDecimal out;
  out.set_small(*millionths, -few_decimals, std::signbit(value));
  return out;
}

ExactDecimal ExactDecimal::from_shortest(double value) {
  if (value == 0) return ExactDecimal{};  // a HighBand pass's IF and step
  if (std::optional<ExactDecimal> few = from_few_decimals(value)) return *std::move(few);
  ExactDecimal out;
  if (!std::isfinite(value)) return out;  // no decimal: zero
  std::array<char, 32> text{};            // "-d.ddddddddddddddddde-ddd" at most
  const char* const end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
          .ptr;
  // Read where it stands: at most 17 digits, which 64 bits hold, then "e", a sign and
  // the exponent's digits.
  const char* c = text.data();
  const bool negative = *c == '-';
  if (negative) ++c;
  std::uint64_t coefficient = 0;
  int fraction_digits = 0;
  for (bool point = false; *c != 'e'; ++c) {
    if (*c == '.') {
      point = true;
      continue;
    }
    coefficient = coefficient * 10 + static_cast<std::uint64_t>(*c - '0');
    if (point) ++fraction_digits;
  }
  ++c;
  const bool exponent_negative = *c++ == '-';
  int exponent = 0;
  for (; c != end; ++c) exponent = exponent * 10 + (*c - '0');
  out.set_small(coefficient, (exponent_negative ? -exponent : exponent) - fraction_digits,
                negative);
  return out;
}

ExactDecimal ExactDecimal::times(std::uint32_t factor) const {
  ExactDecimal out;
  std::uint64_t product = 0;
  if (!big_ && !__builtin_mul_overflow(small_, std::uint64_t{factor}, &product)) {
    out.set_small(product, exponent_, negative_);
    return out;
  }
  Digits digits;
  std::uint64_t carry = 0;
  for (const std::uint8_t d : this->digits()) {
    const std::uint64_t step = std::uint64_t{d} * factor + carry;
    digits.push_back(static_cast<std::uint8_t>(step % 10));
    carry = step / 10;
  }
  while (carry != 0) {
    digits.push_back(static_cast<std::uint8_t>(carry % 10));
    carry /= 10;
  }
  out.set_digits(std::move(digits), exponent_, negative_);
  return out;
}

bool ExactDecimal::is_multiple_of(std::uint32_t unit) const {
  if (exponent_ < 0) return false;  // canonical: a fraction ends in a digit that is not 0
  std::uint64_t remainder = 0;
  if (!big_) {
    remainder = small_ % unit;
  } else {
    for (auto digit = big_->rbegin(); digit != big_->rend(); ++digit) {
      remainder = (remainder * 10 + *digit) % unit;
    }
  }
  for (int zero = 0; zero < exponent_ && remainder != 0; ++zero) remainder = remainder * 10 % unit;
  return remainder == 0;
}

bool ExactDecimal::equals_scaled(std::uint64_t coefficient, int exponent) const {
  if (coefficient == 0) return is_zero();
  // Canonical: a coefficient without low zeros is never one times a power of ten above
  // its exponent, and one in digits is beyond any 64-bit coefficient.
  if (negative_ || big_ || exponent_ < exponent) return false;
  std::uint64_t value = 0;
  return scaled(small_, exponent_ - exponent, value) && value == coefficient;
}

ExactDecimal ExactDecimal::floor_quotient(const ExactDecimal& a, const ExactDecimal& b) {
  ExactDecimal out;
  if (a.is_zero() || b.is_zero()) return out;
  const bool negative = a.negative_ != b.negative_;
  // Both as whole numbers of the smaller power of ten: a / b is their quotient.
  const int exponent = std::min(a.exponent_, b.exponent_);
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  bool remainder = false;
  if (!a.big_ && !b.big_ && scaled(a.small_, a.exponent_ - exponent, x) &&
      scaled(b.small_, b.exponent_ - exponent, y)) {
    out.set_small(x / y, 0, negative);
    remainder = x % y != 0;
  } else {
    Digits rest;
    out.set_digits(divide_whole(with_low_zeros(a.digits(), a.exponent_ - exponent),
                                with_low_zeros(b.digits(), b.exponent_ - exponent), rest),
                   0, negative);
    remainder = !rest.empty();
  }
  // A negative quotient with a remainder lies below the truncated one.
  if (negative && remainder) out = out - ExactDecimal::from_integer(1);
  return out;
}

ExactDecimal ExactDecimal::rounded_quotient(const ExactDecimal& a, const ExactDecimal& b,
                                            int fraction_digits) {
  // floor((2 |a| 10^k + |b|) / (2 |b|)) is |a| / |b| 10^k rounded, halves up.
  const ExactDecimal denominator = b.magnitude().times(2);
  const ExactDecimal numerator = a.magnitude().shifted(fraction_digits).times(2) + b.magnitude();
  const ExactDecimal rounded = floor_quotient(numerator, denominator).shifted(-fraction_digits);
  return a.negative_ != b.negative_ ? -rounded : rounded;
}

ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b) {
  ExactDecimal out;
  const bool negative = a.negative_ != b.negative_;
  std::uint64_t product = 0;
  if (!a.big_ && !b.big_ && !__builtin_mul_overflow(a.small_, b.small_, &product)) {
    out.set_small(product, a.exponent_ + b.exponent_, negative);
    return out;
  }
  const Digits x = a.digits();
  const Digits y = b.digits();
  std::vector<std::uint32_t> sums(x.size() + y.size(), 0);
  for (std::size_t i = 0; i < x.size(); ++i)
    for (std::size_t j = 0; j < y.size(); ++j) sums[i + j] += std::uint32_t{x[i]} * y[j];
  Digits digits;
  digits.reserve(sums.size() + 1);
  std::uint32_t carry = 0;
  for (std::uint32_t sum : sums) {
    sum += carry;
    digits.push_back(static_cast<std::uint8_t>(sum % 10));
    carry = sum / 10;
  }
  for (; carry != 0; carry /= 10) digits.push_back(static_cast<std::uint8_t>(carry % 10));
  out.set_digits(std::move(digits), a.exponent_ + b.exponent_, negative);
  return out;
}

ExactDecimal ExactDecimal::sum(const ExactDecimal& a, const ExactDecimal& b, bool b_negative) {
  if (b.is_zero()) return a;
  ExactDecimal out;
  if (a.is_zero()) {
    out = b;
    out.negative_ = b_negative;
    return out;
  }
  if (!a.big_ && !b.big_) {
    // Both at the lower exponent, in 64 bits if they fit there.
    const int exponent = std::min(a.exponent_, b.exponent_);
    std::uint64_t a_value = 0;
    std::uint64_t b_value = 0;
    if (scaled(a.small_, a.exponent_ - exponent, a_value) &&
        scaled(b.small_, b.exponent_ - exponent, b_value)) {
      std::uint64_t sum = 0;
      if (a.negative_ == b_negative) {
        if (!__builtin_add_overflow(a_value, b_value, &sum)) {
          out.set_small(sum, exponent, a.negative_);
          return out;
        }
      } else if (a_value >= b_value) {
        out.set_small(a_value - b_value, exponent, a.negative_);
        return out;
      } else {
        out.set_small(b_value - a_value, exponent, b_negative);
        return out;
      }
    }
  }
  const Digits a_digits = a.digits();
  const Digits b_digits = b.digits();
  int exponent = 0;
  if (a.negative_ == b_negative) {
    Digits sum = combine(a_digits, a.exponent_, b_digits, b.exponent_, false, exponent);
    out.set_digits(std::move(sum), exponent, a.negative_);
  } else if (std::is_gteq(compare_magnitudes(a_digits, a.exponent_, b_digits, b.exponent_))) {
    Digits difference = combine(a_digits, a.exponent_, b_digits, b.exponent_, true, exponent);
    out.set_digits(std::move(difference), exponent, a.negative_);
  } else {
    Digits difference = combine(b_digits, b.exponent_, a_digits, a.exponent_, true, exponent);
    out.set_digits(std::move(difference), exponent, b_negative);
  }
  return out;
}

std::strong_ordering ExactDecimal::compare_big_magnitudes(const ExactDecimal& a,
                                                          const ExactDecimal& b) {
  return compare_magnitudes(a.digits(), a.exponent_, b.digits(), b.exponent_);
}

std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b) {
  if (a.negative_ != b.negative_)
    return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  const std::strong_ordering magnitudes =
      !a.big_ && !b.big_ ? compare_small(a.small_, a.exponent_, b.small_, b.exponent_)
                         : ExactDecimal::compare_big_magnitudes(a, b);
  if (!a.negative_) return magnitudes;
  // Of two negative values the larger magnitude is the smaller value.
  if (std::is_lt(magnitudes)) return std::strong_ordering::greater;
  return std::is_gt(magnitudes) ? std::strong_ordering::less : std::strong_ordering::equal;
}

std::string ExactDecimal::to_string() const {
  std::string out;
  append_to(out);
  return out;
}

void ExactDecimal::append_other_to(std::string& out) const {
  if (is_zero()) {
    out += '0';
    return;
  }
  std::string digits(big_->size(), '0');
  std::transform(big_->rbegin(), big_->rend(), digits.begin(),
                 [](std::uint8_t d) { return static_cast<char>('0' + d); });
  if (negative_) out += '-';
  const int top = exponent_ + static_cast<int>(digits.size());
  if (exponent_ >= 0) {
    out += digits;
    out.append(static_cast<std::size_t>(exponent_), '0');
  } else if (top <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-top), '0');
    out += digits;
  } else {
    out.append(digits, 0, static_cast<std::size_t>(top));
    out += '.';
    out.append(digits, static_cast<std::size_t>(top));
  }
}

void ExactDecimal::append_small_to(std::string& out) const {
  // The whole text is sized first, then written from its last digit back. A text that
  // fits the room of a frequency's (nearly every one) is given that room at once: a
  // growth by a constant, some stores, where growth by the text's own length fills it
  // through a call; the room past the text is then cut off.
  constexpr std::size_t short_text_room = 24;
  const std::size_t sign = negative_ ? 1 : 0;
  const int count = decimal_digits(small_);
  const int fraction = exponent_ < 0 ? -exponent_ : 0;
  // The whole part's digits: the coefficient's and the zeros after it, or those left
  // over by the fraction's ("0" when there are none).
  const int whole_count = exponent_ >= 0 ? count + exponent_ : std::max(count - fraction, 1);
  const std::size_t length = sign + static_cast<std::size_t>(whole_count) + (fraction > 0 ? 1 : 0) +
                             static_cast<std::size_t>(fraction);
  const std::size_t at = out.size();
  if (length <= short_text_room) {
    out.append(short_text_room, '0');
  } else {
    out.append(length, '0');
  }
  char* const text = out.data() + at;
  if (negative_) text[0] = '-';
  char* const whole_end = text + sign + whole_count;
  if (fraction == 0) {
    // The zeros after the digits are in place already.
    put_digits_back(whole_end - exponent_, small_, count);
  } else {
    const std::uint64_t whole = put_digits_back(whole_end + 1 + fraction, small_, fraction);
    *whole_end = '.';
    put_digits_back(whole_end, whole, whole_count);
  }
  out.resize(at + length);
}

}  // namespace varn
