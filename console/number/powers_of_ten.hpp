#pragma once
// The power-of-ten factors shared by the decimal conversion and the number format, and
// the whole powers of ten that the decimal arithmetic scales by.
// A scaling by 10^e is one product per non-zero octal digit of |e|, lowest digit
// first, each factor the extended value nearest the exact power of ten.

#include <array>
#include <cstdint>

#include "console/number/extended.hpp"

namespace varn {

// 10^0 to 10^19: every power of ten in 64 bits, for decimals held as whole numbers.
inline constexpr std::array<std::uint64_t, 20> whole_powers_of_ten = [] {
  std::array<std::uint64_t, 20> out{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : out) {
    p = power;
    power *= 10U;
  }
  return out;
}();

// value × 10^exponent, as one rounded product per non-zero octal digit of
// |exponent| (units first, then eights, then sixty-fours). |exponent| <= 511.
// Example: exponent -83 = -0o123 multiplies by 10^-3, then 10^-16, then 10^-64.
// A table factor itself is scale_by_power_of_ten(1, ±k) for k = d × 8^g: one exact product.
[[nodiscard]] Extended scale_by_power_of_ten(Extended value, int exponent);

// scale_by_power_of_ten(Extended::from_uint64(whole), exponent).to_double() in whole
// numbers, bit for bit (the same factors, each product rounded to 64 bits, then to 53,
// to nearest, ties to even), for the typed numbers of nearly every entry: whole not 0,
// |exponent| below 64, where every product and the result lie in the normal range of
// both formats. The extended unit would load each factor through memory, which stalls.
[[nodiscard]] double scaled_double(std::uint64_t whole, int exponent);
inline constexpr int scaled_double_exponents = 64;  // |exponent| below this

}  // namespace varn
