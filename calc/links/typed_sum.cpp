#include "calc/links/typed_sum.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace varn {

namespace {

// A finite decimal: (-1)^negative x digits x 10^exponent, digits without leading zeros.
struct Decimal {
  bool negative = false;
  std::string digits;  // "0" for zero
  int exponent = 0;
};

Decimal shortest_decimal(double value) {
  std::array<char, 64> text{};
  const auto [end, ec] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  (void)ec;  // 64 characters hold every double in scientific form
  const std::string_view written(text.data(), static_cast<std::size_t>(end - text.data()));
  Decimal out;
  std::size_t pos = 0;
  if (written[pos] == '-') {
    out.negative = true;
    ++pos;
  }
  const std::size_t e = written.find('e');
  for (std::size_t i = pos; i < e; ++i) {
    if (written[i] != '.') out.digits += written[i];
  }
  int exponent = 0;
  const std::string_view exp_text = written.substr(e + 1);
  const char* first = exp_text.data() + (exp_text.front() == '+' ? 1 : 0);
  std::from_chars(first, exp_text.data() + exp_text.size(), exponent);
  out.exponent = exponent - static_cast<int>(out.digits.size() - 1);
  return out;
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

}  // namespace

ParsedEntry typed_sum(double a, double b) {
  Decimal x = shortest_decimal(a);
  Decimal y = shortest_decimal(b);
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

}  // namespace varn
