#include "console/number/number_syntax.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "console/number/decimal_conversion.hpp"
#include "console/run_failure.hpp"

namespace varn {
namespace {

constexpr std::int64_t largest_exponent = 32767;

constexpr ParsedEntry accept(double value) { return {true, value, {}}; }
constexpr ParsedEntry reject(std::string_view message = {}) { return {false, 0, message}; }

// Reads the text front to back; past its end it sees the character 0, which no
// rule of the syntax takes, so no step can read beyond the text.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  [[nodiscard]] unsigned char peek() const {
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : 0;
  }
  // Letters count in either case.
  [[nodiscard]] unsigned char peek_upper() const {
    const unsigned char c = peek();
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
  }
  void advance() { ++pos_; }
  void skip_blanks() {
    while (peek() == ' ') advance();
  }
  [[nodiscard]] bool at_end() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of the base (8 or 16), or -1.
int digit_value(unsigned char c, unsigned base) {
  if (c >= '0' && c <= '7') return c - '0';
  if (base == 16) {
    if (c == '8' || c == '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  }
  return -1;
}

// The check of a type character after a number of the given value; integral is
// false when the number was written with a point or an exponent letter.
ParsedEntry apply_type_character(Reader& in, double value, bool integral) {
  const unsigned char c = in.peek();
  if (c == '#' || c == '!') {
    in.advance();
  } else if (c == '%' || c == '&') {
    in.advance();
    const double lowest = c == '%' ? -32768.0 : -2147483648.0;
    const double highest = c == '%' ? 32767.0 : 2147483647.0;
    if (!integral || value < lowest || value > highest) return reject(failure_text::type_mismatch);
  }
  in.skip_blanks();
  return in.at_end() ? accept(value) : reject();
}

// After the "&": "H" hexadecimal, "O" octal, any other character the first octal
// digit; up to 32 bits, read as a 16-bit or a 32-bit two's-complement number.
ParsedEntry read_based(Reader& in) {
  in.advance();
  unsigned base = 8;
  if (in.peek_upper() == 'H') {
    base = 16;
    in.advance();
  } else if (in.peek_upper() == 'O') {
    in.advance();
  }
  std::uint64_t number = 0;
  for (int d = digit_value(in.peek_upper(), base); d >= 0; d = digit_value(in.peek_upper(), base)) {
    number = number * base + static_cast<unsigned>(d);
    // More than 32 bits has no meaning here; refused rather than cut.
    if (number > 0xFFFFFFFFU) return reject(failure_text::overflow);
    in.advance();
  }
  const bool wide = number >= 65536U || in.peek() == '&';
  const auto value = wide ? static_cast<std::int32_t>(static_cast<std::uint32_t>(number))
                          : static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
  return apply_type_character(in, static_cast<double>(value), true);
}

// The digits of a mantissa as they are read, and the decimal they stand for.
class Mantissa {
 public:
  void take_digit(unsigned char c) {
    if (!significant_ && c == '0') {
      if (point_) ++zeros_after_point_;
      return;
    }
    significant_ = true;
    if (kept_count_ < converted_digits) {
      kept_ = kept_ * 10U + (c - unsigned{'0'});
      ++kept_count_;
    }
    if (!point_) ++digits_before_point_;
  }
  // False for a second point, which ends the mantissa.
  bool take_point() { return !std::exchange(point_, true); }
  [[nodiscard]] bool point() const { return point_; }

  // The entry's value with the exponent after it; no significant digit is +0, whatever
  // the sign and exponent.
  [[nodiscard]] std::optional<double> value(bool negative, std::int64_t exponent) const {
    if (!significant_) return 0.0;
    return decimal_to_double(negative, {kept_, kept_count_},
                             digits_before_point_ - zeros_after_point_, exponent);
  }

 private:
  std::uint64_t kept_ = 0;  // the first converted_digits significant digits, as a number
  std::size_t kept_count_ = 0;
  bool significant_ = false;  // a non-zero digit has been seen
  bool point_ = false;
  std::int64_t digits_before_point_ = 0;  // significant ones only
  std::int64_t zeros_after_point_ = 0;    // between the point and the first significant digit
};

// Sign, mantissa, optional exponent; blanks inside are ignored.
ParsedEntry read_decimal(Reader& in) {
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    in.advance();
  }

  Mantissa mantissa;
  for (;;) {
    in.skip_blanks();
    const unsigned char c = in.peek();
    if (is_digit(c)) {
      mantissa.take_digit(c);
    } else if (c != '.' || !mantissa.take_point()) {
      break;  // a second point, like any other character, ends the mantissa
    }
    in.advance();
  }

  in.skip_blanks();
  bool exponent_letter = false;
  std::int64_t exponent = 0;
  if (in.peek_upper() == 'E' || in.peek_upper() == 'D') {
    exponent_letter = true;
    in.advance();
    in.skip_blanks();
    bool exponent_negative = false;
    if (in.peek() == '+' || in.peek() == '-') {
      exponent_negative = in.peek() == '-';
      in.advance();
    }
    for (;;) {
      in.skip_blanks();
      if (!is_digit(in.peek())) break;
      exponent = exponent * 10 + (in.peek() - '0');
      if (exponent > largest_exponent) exponent = largest_exponent;
      in.advance();
    }
    if (exponent_negative) exponent = -exponent;
  }

  const std::optional<double> value = mantissa.value(negative, exponent);
  if (!value) return reject(failure_text::overflow);
  in.skip_blanks();
  return apply_type_character(in, *value, !mantissa.point() && !exponent_letter);
}

// decimal_entry() into `entry`, member by member: an entry put together elsewhere and
// copied in would be stored a member at a time and loaded back sixteen bytes at a time,
// which waits for the stores to reach memory.
void set_decimal_entry(ParsedEntry& entry, bool negative, LeadingDigits digits,
                       std::int64_t point_position, std::int64_t exponent) {
  entry.message = {};
  if (digits.count == 0) {
    entry.accepted = true;
    entry.value = 0.0;
    return;
  }
  const std::optional<double> value = decimal_to_double(negative, digits, point_position, exponent);
  entry.accepted = value.has_value();
  entry.value = value.value_or(0.0);
  if (!value) entry.message = failure_text::overflow;
}

// The shape of nearly every number in a file: a sign, digits and a point, perhaps an
// exponent after its letter (as a sum of two entries is written), nothing else. Read in
// tight loops (leading zeros, digits before the point, zeros after it, the other digits),
// with the digits and the value read_decimal gives, into `entry`; false for any other
// text, which read_decimal reads then.
bool read_plain_decimal(std::string_view text, ParsedEntry& entry) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const auto digit_at = [&]() -> unsigned {
    return at != end ? static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0' : 10U;
  };
  const auto take_sign = [&] {
    if (at == end || (*at != '+' && *at != '-')) return false;
    return *at++ == '-';
  };
  LeadingDigits kept;
  const auto take_digits = [&] {
    for (unsigned d = digit_at(); d < 10; d = digit_at()) {
      if (kept.count < converted_digits) {
        kept.value = kept.value * 10U + d;
        ++kept.count;
      }
      ++at;
    }
  };
  const bool negative = take_sign();
  while (at != end && *at == '0') ++at;
  const char* const first_significant = at;
  take_digits();
  // Every digit from the first significant one on counts for the point's place.
  std::int64_t point_position = at - first_significant;
  if (at != end && *at == '.') {
    ++at;
    if (point_position == 0) {
      const char* const zeros = at;
      while (at != end && *at == '0') ++at;
      point_position = zeros - at;
    }
    take_digits();
  }
  std::int64_t exponent = 0;
  if (at != end) {
    const char c = *at++;
    if (c != 'E' && c != 'e' && c != 'D' && c != 'd') return false;
    const bool exponent_negative = take_sign();
    for (unsigned d = digit_at(); d < 10; ++at, d = digit_at()) {
      exponent = std::min(exponent * 10 + d, largest_exponent);
    }
    if (exponent_negative) exponent = -exponent;
    if (at != end) return false;
  }
  set_decimal_entry(entry, negative, kept, point_position, exponent);
  return true;
}

ParsedEntry read_in_full(std::string_view text) {
  Reader in(text);
  in.skip_blanks();
  return in.peek() == '&' ? read_based(in) : read_decimal(in);
}

}  // namespace

ParsedEntry parse_entry(std::string_view text) {
  ParsedEntry entry;  // the result itself, filled in place
  if (!read_plain_decimal(text, entry)) entry = read_in_full(text);
  return entry;
}

ParsedEntry decimal_entry(bool negative, LeadingDigits digits, std::int64_t point_position,
                          std::int64_t exponent) {
  ParsedEntry entry;
  set_decimal_entry(entry, negative, digits, point_position, exponent);
  return entry;
}

ParsedEntry parse_entry_without_shortcut(std::string_view text) { return read_in_full(text); }

}  // namespace varn
