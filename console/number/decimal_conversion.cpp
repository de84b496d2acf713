#include "console/number/decimal_conversion.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "console/number/extended.hpp"
#include "console/number/powers_of_ten.hpp"

namespace varn {
namespace {

// The decimal scaling exponent stays within these; |E| <= 346 needs three octal digits.
constexpr std::int64_t lowest_scale = -346;
constexpr std::int64_t highest_scale = 314;

// Each part is held within ±2^61 first, so that E = x + p − 18 is summed without
// overflow; it is clamped to the scaling range afterwards anyway.
constexpr std::int64_t part_limit = std::int64_t{1} << 61;

static_assert(whole_powers_of_ten.size() > converted_digits);

}  // namespace

std::optional<double> decimal_to_double(bool negative, std::string_view significant_digits,
                                        std::int64_t point_position,
                                        std::int64_t written_exponent) {
  LeadingDigits digits;
  digits.count = std::min(significant_digits.size(), converted_digits);
  for (std::size_t i = 0; i < digits.count; ++i) {
    digits.value =
        digits.value * 10U + (static_cast<unsigned char>(significant_digits[i]) - unsigned{'0'});
  }
  return decimal_to_double(negative, digits, point_position, written_exponent);
}

std::optional<double> decimal_to_double(bool negative, LeadingDigits digits,
                                        std::int64_t point_position,
                                        std::int64_t written_exponent) {
  // M is the digits given, then zeros up to converted_digits of them.
  const std::uint64_t m =
      digits.value *
      whole_powers_of_ten[converted_digits - std::min(digits.count, converted_digits)];
  const std::int64_t e = std::clamp(std::clamp(written_exponent, -part_limit, part_limit) +
                                        std::clamp(point_position, -part_limit, part_limit) -
                                        static_cast<std::int64_t>(converted_digits),
                                    lowest_scale, highest_scale);

  if (m != 0 && e > -scaled_double_exponents && e < scaled_double_exponents) {
    const double magnitude = scaled_double(m, static_cast<int>(e));
    return negative ? -magnitude : magnitude;
  }
  const Extended r = scale_by_power_of_ten(Extended::from_uint64(m), static_cast<int>(e));
  // (2 − 2^-52) × 2^1023, the largest finite double, is exact in extended precision.
  if (r >= Extended::from_double(std::numeric_limits<double>::max())) return std::nullopt;
  const double magnitude = r.to_double();
  return negative ? -magnitude : magnitude;
}

}  // namespace varn
