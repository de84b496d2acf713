#pragma once
// The conversion of a typed decimal number to a double: the first converted_digits
// significant digits as a whole number M, scaled by 10^E in extended precision (one rounded
// product per octal digit of |E|), then stored. Not always the nearest double:
// 0.01207 gives 0x1.8b827fa1a0cf1p-7, one unit below it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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

// The first significant digits as a whole number, for a reader that gathers them so:
// "4500125" is {4500125, 7}. At most converted_digits of them.
struct LeadingDigits {
  std::uint64_t value = 0;
  std::size_t count = 0;
};
// The same conversion: decimal_to_double(n, "4500125", p, x) is
// decimal_to_double(n, {4500125, 7}, p, x).
[[nodiscard]] std::optional<double> decimal_to_double(bool negative, LeadingDigits digits,
                                                      std::int64_t point_position,
                                                      std::int64_t written_exponent);

}  // namespace varn
