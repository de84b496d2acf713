#pragma once
// The conversion of a typed decimal number to a double: the first converted_digits
// significant digits as a whole number M, scaled by 10^E in extended precision (one rounded
// product per octal digit of |E|), then stored. Not always the nearest double:
// 0.01207 gives 0x1.8b827fa1a0cf1p-7, one unit below it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "console/number/powers_of_ten.hpp"

namespace varn {

// How many significant digits take part in a conversion: 18, as the largest whole
// number of them, 10^18 − 1, is below 2^63 and so exact in the 64-bit significand.
inline constexpr std::size_t converted_digits = 18;

// negative: the sign written before the mantissa.
// significant_digits: the mantissa's digits from its first non-zero digit on, the
//   point left out ("450.0125" gives "4500125", "0.05" gives "5"); only the first
//   converted_digits take part, the rest are dropped without rounding. Characters '0' to '9' only;
//   empty or all zeros gives a zero of the sign.
// point_position: p, the count of significant digits before the point, the dropped
//   ones included; minus the count of zeros between the point and the first
//   significant digit when that stands after the point (450.0125: 3, 0.05: -1).
// written_exponent: x, the exponent after the letter E or D.
// Returns the double, or nothing for an overflow: a scaled value at or above the
// largest finite double. Values below the normal range become subnormals or 0.
// Example: (false, "1207", -1, 0) gives 0x1.8b827fa1a0cf1p-7.
[[nodiscard]] std::optional<double> decimal_to_double(bool negative,
                                                      std::string_view significant_digits,
                                                      std::int64_t point_position,
                                                      std::int64_t written_exponent);

// Every whole number of this many digits is exact in a double: 10^15 < 2^53.
inline constexpr std::size_t whole_digits_exact = 15;

// The first significant digits as a whole number, for a reader that gathers them so:
// "4500125" is {4500125, 7}. At most converted_digits of them.
struct LeadingDigits {
  std::uint64_t value = 0;
  std::size_t count = 0;
};

namespace decimal_scaling {
// The decimal scaling exponent stays within these; |E| <= 346 needs three octal digits.
inline constexpr std::int64_t lowest = -346;
inline constexpr std::int64_t highest = 314;
// Each part is held within ±2^61 first, so that E = x + p − 18 is summed without
// overflow; it is clamped to the scaling range afterwards anyway.
inline constexpr std::int64_t part_limit = std::int64_t{1} << 61;
// The magnitude M × 10^E through the extended value, for what scaled_double does not
// take; an infinity for an overflow (a value at or above the largest finite double).
[[nodiscard]] double in_extended(std::uint64_t m, int e);
}  // namespace decimal_scaling

// The same conversion: decimal_to_double(n, "4500125", p, x) is
// decimal_to_double(n, {4500125, 7}, p, x). Inline, and no optional comes back from a
// call: an optional returned is put together in memory, its flag stored as a byte and
// loaded back in a word, and that load waits for the store to reach memory.
[[nodiscard]] inline std::optional<double> decimal_to_double(bool negative, LeadingDigits digits,
                                                             std::int64_t point_position,
                                                             std::int64_t written_exponent) {
  static_assert(whole_powers_of_ten.size() > converted_digits);
  // A whole number of at most 15 digits, as typed (no point, no exponent), is its own
  // double: the scaling's roundings stay far within half a unit of its last bit.
  if (written_exponent == 0 && point_position == static_cast<std::int64_t>(digits.count) &&
      digits.count <= whole_digits_exact) {
    const auto whole = static_cast<double>(digits.value);
    return negative ? -whole : whole;
  }
  // M is the digits given, then zeros up to converted_digits of them.
  const std::uint64_t m =
      digits.value *
      whole_powers_of_ten[converted_digits - std::min(digits.count, converted_digits)];
  const std::int64_t e = std::clamp(
      std::clamp(written_exponent, -decimal_scaling::part_limit, decimal_scaling::part_limit) +
          std::clamp(point_position, -decimal_scaling::part_limit, decimal_scaling::part_limit) -
          static_cast<std::int64_t>(converted_digits),
      decimal_scaling::lowest, decimal_scaling::highest);
  const double magnitude = m != 0 && e > -scaled_double_exponents && e < scaled_double_exponents
                               ? scaled_double(m, static_cast<int>(e))
                               : decimal_scaling::in_extended(m, static_cast<int>(e));
  if (magnitude == std::numeric_limits<double>::infinity()) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

}  // namespace varn
