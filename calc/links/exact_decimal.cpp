#include "calc/links/exact_decimal.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

namespace varn {
namespace {

using Digits = std::vector<std::uint8_t>;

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

// ---- Whole numbers as digits, least significant first, no zero at the top --------------

void trim_top(Digits& digits) {
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
}

// The digits times 10^zeros.
Digits with_low_zeros(const Digits& digits, int zeros) {
  Digits out(static_cast<std::size_t>(zeros), 0);
  out.insert(out.end(), digits.begin(), digits.end());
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

// 19 decimal digits always fit in 64 bits (10^19 < 2^64).
constexpr std::size_t native_digits = 19;

std::uint64_t native(const Digits& digits) {
  std::uint64_t out = 0;
  for (std::size_t i = digits.size(); i-- > 0;) out = out * 10 + digits[i];
  return out;
}

Digits from_native(std::uint64_t value) {
  Digits out;
  for (; value != 0; value /= 10) out.push_back(static_cast<std::uint8_t>(value % 10));
  return out;
}

// The quotient of a / b (b not zero), and the remainder into `remainder`: in 64 bits
// where both fit, else by long division one digit at a time.
Digits divide_whole(const Digits& a, const Digits& b, Digits& remainder) {
  if (a.size() <= native_digits && b.size() <= native_digits) {
    const std::uint64_t x = native(a);
    const std::uint64_t y = native(b);
    remainder = from_native(x % y);
    return from_native(x / y);
  }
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

void ExactDecimal::normalise() {
  while (!digits_.empty() && digits_.back() == 0) digits_.pop_back();
  std::size_t low_zeros = 0;
  while (low_zeros < digits_.size() && digits_[low_zeros] == 0) ++low_zeros;
  digits_.erase(digits_.begin(), digits_.begin() + static_cast<std::ptrdiff_t>(low_zeros));
  exponent_ += static_cast<int>(low_zeros);
  if (digits_.empty()) {
    negative_ = false;
    exponent_ = 0;
  }
}

ExactDecimal ExactDecimal::from_integer(std::int64_t value) {
  ExactDecimal out;
  out.negative_ = value < 0;
  // Unsigned, so that the most negative value has a magnitude too.
  std::uint64_t rest =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  while (rest != 0) {
    out.digits_.push_back(static_cast<std::uint8_t>(rest % 10));
    rest /= 10;
  }
  out.normalise();
  return out;
}

std::optional<ExactDecimal> ExactDecimal::from_text(std::string_view text) {
  ExactDecimal out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == ' ' || text[i] == '-' || text[i] == '+'))
    out.negative_ = text[i++] == '-';
  Digits high_first;
  int fraction_digits = 0;
  bool point = false;
  for (; i < text.size() && (text[i] == '.' || (text[i] >= '0' && text[i] <= '9')); ++i) {
    if (text[i] == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    high_first.push_back(static_cast<std::uint8_t>(text[i] - '0'));
    if (point) ++fraction_digits;
  }
  if (high_first.empty()) return std::nullopt;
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
  out.digits_.assign(high_first.rbegin(), high_first.rend());
  out.exponent_ = written_exponent - fraction_digits;
  out.normalise();
  return out;
}

ExactDecimal ExactDecimal::from_shortest(double value) {
  std::array<char, 32> text{};  // "-d.ddddddddddddddddde-ddd" at most
  const std::to_chars_result written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  // Every finite double has such a text, and it reads back.
  return from_text(
             std::string_view(text.data(), static_cast<std::size_t>(written.ptr - text.data())))
      .value_or(ExactDecimal{});
}

ExactDecimal ExactDecimal::shifted(int power) const {
  ExactDecimal out = *this;
  if (!out.digits_.empty()) out.exponent_ += power;
  return out;
}

ExactDecimal ExactDecimal::times(std::uint32_t factor) const {
  ExactDecimal out;
  out.negative_ = negative_;
  out.exponent_ = exponent_;
  std::uint64_t carry = 0;
  for (std::uint8_t d : digits_) {
    const std::uint64_t product = std::uint64_t{d} * factor + carry;
    out.digits_.push_back(static_cast<std::uint8_t>(product % 10));
    carry = product / 10;
  }
  while (carry != 0) {
    out.digits_.push_back(static_cast<std::uint8_t>(carry % 10));
    carry /= 10;
  }
  out.normalise();
  return out;
}

std::optional<std::int64_t> ExactDecimal::to_int64() const {
  if (exponent_ < 0) return std::nullopt;  // normalised: no fraction digit is zero
  const Digits whole = with_low_zeros(digits_, exponent_);
  if (whole.size() > native_digits) return std::nullopt;
  const std::uint64_t value = native(whole);
  // The most negative value has a magnitude one above the most positive.
  const std::uint64_t limit = std::uint64_t{1} << 63;
  if (value > limit || (value == limit && !negative_)) return std::nullopt;
  return negative_ ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

ExactDecimal ExactDecimal::floor_quotient(const ExactDecimal& a, const ExactDecimal& b) {
  ExactDecimal out;
  if (a.digits_.empty() || b.digits_.empty()) return out;
  // Both as whole numbers of the smaller power of ten: a / b is their quotient.
  const int exponent = std::min(a.exponent_, b.exponent_);
  Digits remainder;
  out.digits_ = divide_whole(with_low_zeros(a.digits_, a.exponent_ - exponent),
                             with_low_zeros(b.digits_, b.exponent_ - exponent), remainder);
  const bool negative = a.negative_ != b.negative_;
  out.negative_ = negative;
  out.normalise();
  // A negative quotient with a remainder lies below the truncated one.
  if (negative && !remainder.empty()) out = out - ExactDecimal::from_integer(1);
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
  if (a.digits_.empty() || b.digits_.empty()) return out;
  std::vector<std::uint32_t> sums(a.digits_.size() + b.digits_.size(), 0);
  for (std::size_t i = 0; i < a.digits_.size(); ++i)
    for (std::size_t j = 0; j < b.digits_.size(); ++j)
      sums[i + j] += std::uint32_t{a.digits_[i]} * b.digits_[j];
  std::uint32_t carry = 0;
  out.digits_.reserve(sums.size());
  for (std::uint32_t sum : sums) {
    sum += carry;
    out.digits_.push_back(static_cast<std::uint8_t>(sum % 10));
    carry = sum / 10;
  }
  for (; carry != 0; carry /= 10) out.digits_.push_back(static_cast<std::uint8_t>(carry % 10));
  out.exponent_ = a.exponent_ + b.exponent_;
  out.negative_ = a.negative_ != b.negative_;
  out.normalise();
  return out;
}

bool ExactDecimal::is_multiple_of(std::uint32_t unit) const {
  if (exponent_ < 0) return false;  // normalised: a fraction ends in a digit that is not 0
  std::uint64_t remainder = 0;
  for (auto digit = digits_.rbegin(); digit != digits_.rend(); ++digit) {
    remainder = (remainder * 10 + *digit) % unit;
  }
  for (int zero = 0; zero < exponent_; ++zero) remainder = remainder * 10 % unit;
  return remainder == 0;
}

ExactDecimal ExactDecimal::magnitude() const {
  ExactDecimal out = *this;
  out.negative_ = false;
  return out;
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
  ExactDecimal out;
  if (a.negative_ == b.negative_) {
    out.digits_ = combine(a.digits_, a.exponent_, b.digits_, b.exponent_, false, out.exponent_);
    out.negative_ = a.negative_;
  } else if (std::is_gteq(compare_magnitudes(a.digits_, a.exponent_, b.digits_, b.exponent_))) {
    out.digits_ = combine(a.digits_, a.exponent_, b.digits_, b.exponent_, true, out.exponent_);
    out.negative_ = a.negative_;
  } else {
    out.digits_ = combine(b.digits_, b.exponent_, a.digits_, a.exponent_, true, out.exponent_);
    out.negative_ = b.negative_;
  }
  out.normalise();
  return out;
}

ExactDecimal operator-(const ExactDecimal& a) {
  ExactDecimal out = a;
  out.negative_ = !a.negative_;
  out.normalise();
  return out;
}

ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) { return a + (-b); }

std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b) {
  if (a.negative_ != b.negative_)
    return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  const std::strong_ordering magnitudes =
      compare_magnitudes(a.digits_, a.exponent_, b.digits_, b.exponent_);
  if (!a.negative_) return magnitudes;
  // Of two negative values the larger magnitude is the smaller value.
  if (magnitudes == std::strong_ordering::less) return std::strong_ordering::greater;
  if (magnitudes == std::strong_ordering::greater) return std::strong_ordering::less;
  return std::strong_ordering::equal;
}

std::string ExactDecimal::to_string() const {
  if (digits_.empty()) return "0";
  std::string out = negative_ ? "-" : "";
  const int top = top_position(digits_, exponent_);
  if (top <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-top), '0');
  }
  for (int p = top - 1; p >= std::min(exponent_, 0); --p) {
    if (p == -1 && top > 0) out += '.';
    out += static_cast<char>('0' + digit_at(digits_, exponent_, p));
  }
  return out;
}

}  // namespace varn
