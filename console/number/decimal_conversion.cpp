/*
 * Gathers a typed number's leading digits into one integer for the header's inline conversion, and
 * does the extended-precision scaling that conversion falls back on for zero or exponents outside
 * scaled_double's range.
 */
#include "console/number/decimal_conversion.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "console/number/extended.hpp"
#include "console/number/powers_of_ten.hpp"

namespace varn {

std::optional<double> decimal_to_double(bool negative, std::string_view significant_digits,
                                        std::int64_t point_position,
                                        std::int64_t written_exponent) {
  LeadingDigits digits;
  // Dropped digits still count in point_position, so a 20-digit whole number keeps its size: E = 0
  // + 20 − 18 = 2.
  digits.count = std::min(significant_digits.size(), converted_digits);
  for (std::size_t i = 0; i < digits.count; ++i) {
    digits.value =
        digits.value * 10U + (static_cast<unsigned char>(significant_digits[i]) - unsigned{'0'});
  }
  return decimal_to_double(negative, digits, point_position, written_exponent);
}

double decimal_scaling::in_extended(std::uint64_t m, int e) {
  const Extended r = scale_by_power_of_ten(Extended::from_uint64(m), e);
  // (2 − 2^-52) × 2^1023, the largest finite double, is exact in extended precision.
  if (r >= Extended::from_double(std::numeric_limits<double>::max())) {
    // to_double() alone would store a value at or barely above the limit as the finite maximum;
    // the infinity makes decimal_to_double return nothing.
    return std::numeric_limits<double>::infinity();
  }
  return r.to_double();
}

}  // namespace varn
