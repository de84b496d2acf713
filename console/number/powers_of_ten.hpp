#pragma once
// The power-of-ten factors shared by the decimal conversion and the number format.
// A scaling by 10^e is one product per non-zero octal digit of |e|, lowest digit
// first, each factor the extended value nearest the exact power of ten.

#include "console/number/extended.hpp"

namespace varn {

// value × 10^exponent, as one rounded product per non-zero octal digit of
// |exponent| (units first, then eights, then sixty-fours). |exponent| <= 511.
// Example: exponent -83 = -0o123 multiplies by 10^-3, then 10^-16, then 10^-64.
// A table factor itself is scale_by_power_of_ten(1, ±k) for k = d × 8^g: one exact product.
[[nodiscard]] Extended scale_by_power_of_ten(Extended value, int exponent);

}  // namespace varn
