// Fuzz target: the number syntax and the decimal conversion, fed with any bytes as one
// entry text.
// - parse_entry always returns, reads nothing beyond the text (the sanitizers watch),
//   accepts only finite values and rejects only with the messages it may give.
// - A text that this target reads as a plain decimal number, by its own rules, is
//   checked against std::strtod, a correctly rounded reader that shares no code with
//   the program: within one unit in the last place for at most 17 significant digits
//   and a modest exponent, bit for bit for the frequency form (1 to 3 integer digits,
//   at most 5 decimals), "Overflow" far above the largest double, zero far below the
//   smallest one.
// - A based number (&H, &O, &) is checked against std::strtoul.
// - Every accepted value goes through the number format and is read back to within
//   the format's 16 digits.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "console/number/number_format.hpp"
#include "console/number/number_syntax.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace varn {
namespace {

using fuzz::require;

// A plain decimal number as this target reads it: value = ±0.digits × 10^scale.
struct PlainDecimal {
  bool negative = false;
  std::string digits;                 // from the first to the last non-zero digit
  std::int64_t scale = 0;             // decimal exponent of the leading digit, plus one
  std::int64_t written_exponent = 0;  // after E or D, held within ±10^9
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The syntax's rules restated in the plainest way: drop every blank, then an optional
// sign, digits with at most one point, an optional exponent letter with an optional
// sign and digits, and an optional "#" or "!". Nothing else.
std::optional<PlainDecimal> read_plain_decimal(std::string_view text) {
  std::string s;
  for (const char c : text) {
    if (c != ' ') s += c;
  }
  std::size_t i = 0;
  PlainDecimal d;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';

  bool point = false;
  std::int64_t before_point = 0;  // significant digits before the point
  std::int64_t leading_zeros_after_point = 0;
  std::string all;  // significant digits, trailing zeros included
  for (; i < s.size() && (is_digit(s[i]) || (s[i] == '.' && !point)); ++i) {
    if (s[i] == '.') {
      point = true;
    } else if (all.empty() && s[i] == '0') {
      if (point) ++leading_zeros_after_point;
    } else {
      all += s[i];
      if (!point) ++before_point;
    }
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    bool exponent_negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
    for (; i < s.size() && is_digit(s[i]); ++i) {
      if (d.written_exponent < 1'000'000'000)
        d.written_exponent = d.written_exponent * 10 + (s[i] - '0');
    }
    if (exponent_negative) d.written_exponent = -d.written_exponent;
  }
  if (i < s.size() && (s[i] == '#' || s[i] == '!')) ++i;
  if (i != s.size()) return std::nullopt;

  d.digits = all.substr(0, all.find_last_not_of('0') + 1);
  const std::int64_t point_position =
      all.empty() || before_point > 0 ? before_point : -leading_zeros_after_point;
  d.scale = point_position + d.written_exponent;
  return d;
}

// How many doubles lie between a and b (both finite, of one sign, or zero).
std::uint64_t units_apart(double a, double b) {
  const auto x = std::bit_cast<std::uint64_t>(std::fabs(a));
  const auto y = std::bit_cast<std::uint64_t>(std::fabs(b));
  return x > y ? x - y : y - x;
}

void check_plain_decimal(const PlainDecimal& d, const ParsedEntry& r, std::string_view text) {
  if (d.digits.empty()) {
    require(r.accepted && r.value == 0 && !std::signbit(r.value), "no non-zero digit gives +0",
            text);
    return;
  }
  // The program counts a written exponent beyond 32767 as 32767: leave those out.
  if (d.written_exponent < -32767 || d.written_exponent > 32767) return;

  const std::string canonical =
      (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.scale);
  if (d.scale > 310) {  // at least 10^310
    require(!r.accepted && r.message == "Overflow", "far above the largest double: Overflow", text);
    return;
  }
  if (d.scale < -330) {  // below 10^-330, under half the smallest subnormal
    require(r.accepted && r.value == 0 && std::signbit(r.value) == d.negative,
            "far below the smallest double: a zero of the sign", text);
    return;
  }
  if (d.digits.size() > 17 || d.scale < -300 || d.scale > 300) return;

  require(r.accepted, "a modest plain decimal is accepted", text);
  const double expected = std::strtod(canonical.c_str(), nullptr);
  require(std::signbit(r.value) == d.negative, "the sign as written", text);
  require(units_apart(r.value, expected) <= 1, "within one unit in the last place of strtod", text);
  // The frequency form. The conversion gives the nearest double for every such value
  // from 1 to 999.99999 (all 10^8 of them checked once by a sweep); below 1 it may not
  // (0.01207 is one unit low).
  const auto decimals = static_cast<std::int64_t>(d.digits.size()) - d.scale;
  if (d.scale >= 1 && d.scale <= 3 && decimals <= 5) {
    require(std::bit_cast<std::uint64_t>(r.value) == std::bit_cast<std::uint64_t>(expected),
            "a frequency-form text gives the nearest double", text);
  }
}

// "&H" hex digits, "&O" or "&" octal digits, up to 32 bits, nothing else but blanks
// around; the value is the 16-bit reading below 65536 and the 32-bit one above.
void check_based(std::string_view text, const ParsedEntry& r) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  if (first == std::string_view::npos || text[first] != '&') return;
  std::string_view body = text.substr(first + 1, last - first);
  int base = 8;
  if (!body.empty() && (body[0] == 'H' || body[0] == 'h')) {
    base = 16;
    body.remove_prefix(1);
  } else if (!body.empty() && (body[0] == 'O' || body[0] == 'o')) {
    body.remove_prefix(1);
  }
  const std::string_view allowed = base == 16 ? "0123456789ABCDEFabcdef" : "01234567";
  if (body.find_first_not_of(allowed) != std::string_view::npos) return;
  const std::string digits(body.substr(std::min(body.find_first_not_of('0'), body.size())));
  if (digits.size() > (base == 16 ? 8U : 11U)) return;
  const unsigned long long number =
      digits.empty() ? 0 : std::strtoull(digits.c_str(), nullptr, base);
  if (number > 0xFFFFFFFFULL) return;
  const double expected =
      number < 65536
          ? static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(number)))
          : static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
  require(r.accepted && r.value == expected, "a based number as strtoul reads it", text);
}

// The number format's text, read back by the syntax, is the value to 16 digits.
void check_format_round_trip(double value, std::string_view text) {
  const std::string formatted = format_number(value);
  require(!formatted.empty() && (formatted[0] == ' ' || formatted[0] == '-'),
          "a number text begins with its sign character", text);
  const ParsedEntry back = parse_entry(formatted);
  // Above 1.797693134862315E308, the largest 16-digit number below the largest double,
  // the text rounds up past that double, and reads back as an overflow.
  if (!back.accepted && back.message == "Overflow" && std::fabs(value) > 1.797693134862315e308) {
    return;
  }
  require(back.accepted, "a number text is read back", text);
  const double tolerance =
      std::max(std::fabs(value) * 1e-15, 2 * std::numeric_limits<double>::denorm_min());
  require(std::fabs(back.value - value) <= tolerance, "a number text holds 16 digits", text);
}

}  // namespace
}  // namespace varn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varn;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedEntry r = parse_entry(text);
  if (r.accepted) {
    fuzz::require(std::isfinite(r.value) && r.message.empty(), "accepted: a finite value", text);
    check_format_round_trip(r.value, text);
  } else {
    fuzz::require(r.message.empty() || r.message == "Overflow" || r.message == "Type mismatch",
                  "rejected: one of the syntax's messages", text);
  }
  if (const std::optional<PlainDecimal> d = read_plain_decimal(text))
    check_plain_decimal(*d, r, text);
  check_based(text, r);
  return 0;
}
