#include "app/formats/number_text.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>

#include "calc/links/exact_decimal.hpp"
#include "console/number/number_format.hpp"

namespace varn {

namespace {

// Whether the format's 16 significant digits of `value`, a double of few decimals, are
// the digits of its shortest decimal and zeros: so when the double's spacing there is
// below a unit of the 16th digit (with room), for the double then lies within half such
// a unit of that decimal. (Below a million, no value of six decimals lies so near a
// power of ten that the logarithm would round up to it.)
bool sixteen_digits_are_shortest(double value) {
  const double magnitude = std::fabs(value);
  // The next double up is the one of the next bit pattern (a finite value above zero,
  // as here), without the library's call.
  const double spacing =
      std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) + 1) - magnitude;
  // The power of ten at or below it, from a table where the value has few decimals
  // (it is then a power of ten itself or far from one: the same as the logarithm's).
  // Static, so that no call fills them anew; looked up from the top, where a plan's
  // frequencies stand (hundreds of MHz), rather than from the bottom.
  static constexpr std::array<double, 12> powers = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
                                                    1e0,  1e1,  1e2,  1e3,  1e4,  1e5};
  static constexpr std::array<double, 12> units = {1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16,
                                                   1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10};
  if (magnitude >= powers.front() && magnitude < 1e6) {
    std::size_t k = powers.size() - 1;
    while (magnitude < powers[k]) --k;  // powers.front() ends it
    return spacing <= 0.9 * units[k];
  }
  const double leading = std::floor(std::log10(magnitude));
  return spacing <= 0.9 * std::pow(10.0, leading - 15);
}

// append_number_text; the answer is the decimal whose text (as ExactDecimal::append_to
// writes it) was written, when it is one's.
std::optional<ExactDecimal> append_text(std::string& out, double value) {
  // A double of few decimals (what a plan's rows hold) is written from its shortest
  // decimal, without the zero before the point as the format writes it, where the
  // format's digits would be the same.
  if (std::optional<ExactDecimal> few = ExactDecimal::from_few_decimals(value)) {
    if (few->is_zero()) {
      out += '0';
      return few;
    }
    if (sixteen_digits_are_shortest(value)) {
      const std::size_t at = out.size();
      few->append_to(out);
      const std::size_t zero = at + (out[at] == '-' ? 1 : 0);
      if (out.size() > zero + 1 && out[zero] == '0' && out[zero + 1] == '.') {
        out.erase(zero, 1);
        return std::nullopt;
      }
      return few;
    }
  }
  const std::string text = format_number(value);
  out.append(text, text.starts_with(' ') ? 1 : 0);
  return std::nullopt;
}

}  // namespace

std::string number_text(double value) {
  std::string out;
  append_number_text(out, value);
  return out;
}

void append_number_text(std::string& out, double value) { (void)append_text(out, value); }

WrittenDecimal append_number_text_of(std::string& out, double value, const ExactDecimal& decimal) {
  const std::size_t at = out.size();
  const std::optional<ExactDecimal> written = append_text(out, value);
  return {written && *written == decimal ? &decimal : nullptr, at, out.size() - at};
}

void NumberTexts::append(std::string& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < slots_.used(); ++i) {
    if (kept_[i].bits == bits) {
      out += kept_[i].text;
      return;
    }
  }
  const std::size_t slot = slots_.take();
  kept_[slot].bits = bits;
  kept_[slot].text.clear();
  append_number_text(kept_[slot].text, value);
  out += kept_[slot].text;
}

void append_integer(std::string& out, std::int64_t value) {
  std::array<char, 24> digits{};
  char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

}  // namespace varn
