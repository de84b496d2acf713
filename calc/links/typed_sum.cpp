#include "calc/links/typed_sum.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/number/powers_of_ten.hpp"

namespace varn {

namespace {

// A finite decimal: (-1)^negative x digits x 10^exponent, digits without leading zeros.
struct Decimal {
  bool negative = false;
  std::string digits;  // "0" for zero
  int exponent = 0;
};

// A finite double's shortest decimal, its digits (at most 17, as for every double) read
// as a whole number: the quick sum's operand, made for every sum of a plan.
struct WholeDecimal {
  bool negative = false;
  std::uint64_t digits = 0;
  std::size_t count = 0;  // of the digits as written, "0" for zero
  int exponent = 0;
};

// The general reading, through the library's shortest text.
WholeDecimal shortest_whole_decimal(double value) {
  std::array<char, 64> text{};
  const char* const end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
          .ptr;
  const char* at = text.data();
  WholeDecimal out;
  if (*at == '-') {
    out.negative = true;
    ++at;
  }
  for (; *at != 'e'; ++at) {
    if (*at == '.') continue;
    out.digits = out.digits * 10U + static_cast<unsigned>(*at - '0');
    ++out.count;
  }
  ++at;
  const bool exponent_negative = *at == '-';
  ++at;  // to_chars writes the exponent's sign either way
  int exponent = 0;
  for (; at != end; ++at) exponent = exponent * 10 + (*at - '0');
  out.exponent = (exponent_negative ? -exponent : exponent) - static_cast<int>(out.count - 1);
  return out;
}

// A double of at most six decimals below a million in magnitude (every frequency and
// offset as typed) is a whole number of millionths that divides back into it exactly:
// below a million a millionth is far wider than a double's spacing, so only the nearest
// whole number of them can be it, and a decimal of at most 15 digits that gives the
// double back is its shortest one (no two such decimals give one double).
constexpr int few_decimals = 6;
constexpr double few_decimals_below = 1e6;

std::optional<WholeDecimal> few_decimals_whole_decimal(double value) {
  const auto per_unit = static_cast<double>(whole_powers_of_ten[few_decimals]);
  const double magnitude = std::fabs(value);
  if (!(magnitude < few_decimals_below)) return std::nullopt;
  // The product lies within a ten-thousandth of the multiple, if there is one; its
  // whole part is exact.
  const double product = magnitude * per_unit;
  auto units = static_cast<std::uint64_t>(product);
  if (product - static_cast<double>(units) >= 0.5) ++units;
  if (static_cast<double>(units) / per_unit != magnitude) return std::nullopt;
  WholeDecimal out;
  out.negative = std::signbit(value);
  out.count = 1;
  if (units == 0) return out;  // "0e+00", as the library writes a zero
  // The shortest text has no low zero digit: four at a time, then two, then one (a
  // frequency of few decimals has many).
  int exponent = -few_decimals;
  while (units % 10000U == 0) {
    units /= 10000U;
    exponent += 4;
  }
  if (units % 100U == 0) {
    units /= 100U;
    exponent += 2;
  }
  if (units % 10U == 0) {
    units /= 10U;
    ++exponent;
  }
  out.digits = units;
  out.exponent = exponent;
  while (units >= whole_powers_of_ten[out.count]) ++out.count;  // below 10^12
  return out;
}

WholeDecimal whole_decimal(double value) {
  if (const std::optional<WholeDecimal> few = few_decimals_whole_decimal(value)) return *few;
  return shortest_whole_decimal(value);
}

// The same decimal with its digits as text, for the sum of digit strings.
Decimal shortest_decimal(double value) {
  const WholeDecimal whole = shortest_whole_decimal(value);
  return {whole.negative, std::to_string(whole.digits), whole.exponent};
}

// Magnitudes as digit strings of equal length, most significant first.
int compare_digits(const std::string& a, const std::string& b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::string add_digits(const std::string& a, const std::string& b) {
  std::string sum(a.size() + 1, '0');
  int carry = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const int d = (a[i] - '0') + (b[i] - '0') + carry;
    sum[i + 1] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  return sum;
}

// a - b for a >= b.
std::string subtract_digits(const std::string& a, const std::string& b) {
  std::string difference(a.size(), '0');
  int borrow = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    int d = (a[i] - '0') - (b[i] - '0') - borrow;
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += 10;
    difference[i] = static_cast<char>('0' + d);
  }
  return difference;
}

// Below 10^18 a whole number of digits fits in 63 bits with room for a sum of two.
constexpr std::size_t whole_digits = 18;

static_assert(whole_powers_of_ten.size() > whole_digits);

// The digits as a whole number with `zeros` more zeros after them, when that has at most
// whole_digits digits.
std::optional<std::uint64_t> whole_number(const WholeDecimal& x, int zeros) {
  if (x.count + static_cast<std::size_t>(zeros) > whole_digits) return std::nullopt;
  return x.digits * whole_powers_of_ten[static_cast<std::size_t>(zeros)];
}

// The sum of two decimals that fit in whole numbers on their smaller exponent (every
// frequency and offset of a plan), added as such: the same digits as the sum of digit
// strings, so the same text for the number syntax, without a leading zero.
std::optional<ParsedEntry> whole_sum(const WholeDecimal& x, const WholeDecimal& y) {
  const int exponent = std::min(x.exponent, y.exponent);
  const std::optional<std::uint64_t> u = whole_number(x, x.exponent - exponent);
  const std::optional<std::uint64_t> v = whole_number(y, y.exponent - exponent);
  if (!u || !v) return std::nullopt;
  bool negative = x.negative;
  std::uint64_t sum = *u + *v;
  if (x.negative != y.negative) {
    // The larger magnitude gives the sign, the first on a tie (a zero sum, +0 anyway).
    negative = *u >= *v ? x.negative : y.negative;
    sum = *u >= *v ? *u - *v : *v - *u;
  }
  // The entry of the sum's digits with the exponent after them, as the number syntax
  // reads that text: the point after all of its digits, of which the first
  // converted_digits count.
  if (sum == 0) return decimal_entry(negative, {}, 0, exponent);
  std::size_t count = 1;
  while (count <= whole_digits && sum >= whole_powers_of_ten[count]) ++count;
  LeadingDigits kept{sum, count};
  if (count > converted_digits) {
    kept = {sum / whole_powers_of_ten[count - converted_digits], converted_digits};
  }
  return decimal_entry(negative, kept, static_cast<std::int64_t>(count), exponent);
}

ParsedEntry sum_of_digits(Decimal x, Decimal y) {
  // Both on the smaller exponent, then on one width.
  const int exponent = std::min(x.exponent, y.exponent);
  x.digits.append(static_cast<std::size_t>(x.exponent - exponent), '0');
  y.digits.append(static_cast<std::size_t>(y.exponent - exponent), '0');
  const std::size_t width = std::max(x.digits.size(), y.digits.size());
  x.digits.insert(0, width - x.digits.size(), '0');
  y.digits.insert(0, width - y.digits.size(), '0');

  std::string text;
  if (x.negative == y.negative) {
    if (x.negative) text += '-';
    text += add_digits(x.digits, y.digits);
  } else {
    const bool x_larger = compare_digits(x.digits, y.digits) >= 0;
    const Decimal& larger = x_larger ? x : y;
    const Decimal& smaller = x_larger ? y : x;
    if (larger.negative) text += '-';
    text += subtract_digits(larger.digits, smaller.digits);
  }
  text += 'E';
  text += std::to_string(exponent);
  return parse_entry(text);
}

}  // namespace

ParsedEntry typed_sum(double a, double b) {
  if (const std::optional<ParsedEntry> sum = whole_sum(whole_decimal(a), whole_decimal(b))) {
    return *sum;
  }
  return typed_sum_in_digits(a, b);
}

ParsedEntry typed_sum_in_digits(double a, double b) {
  return sum_of_digits(shortest_decimal(a), shortest_decimal(b));
}

}  // namespace varn
