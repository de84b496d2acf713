#pragma once
// The sum of two entries as a technician would type it: both doubles are taken as
// their shortest decimal texts, added exactly in decimal, and the sum is read back
// with the dialogue's number syntax. So 144.39 + 0.6 gives the same double as the
// entry "144.99", where the binary sum lands one unit below it. A sum beyond the
// double range is rejected with "Overflow", as the entry would be. Both must be finite.

#include "console/number/number_syntax.hpp"

namespace varn {

[[nodiscard]] ParsedEntry typed_sum(double a, double b);
// The same sum through the library's shortest texts and digit strings of any length,
// without the quick decimal of a double of few decimals and the quick sum in whole
// numbers that typed_sum() takes for decimals of at most 18 digits; for the test that
// holds the two to the same results.
[[nodiscard]] ParsedEntry typed_sum_in_digits(double a, double b);

}  // namespace varn
