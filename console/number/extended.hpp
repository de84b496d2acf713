#pragma once
// The 80-bit extended value (64-bit significand, 15-bit exponent, bias 16383) through
// which every computation of the calculator and the number conversions goes. Each
// operation rounds to nearest, ties to even; store to a double only through
// to_double(), so that every rounding of a stored value is visible in the code.
//
// Two implementations give the same bits: the x87 unit where long double is the
// 80-bit format, and plain integer arithmetic everywhere else. The build option
// VARN_SOFT_EXTENDED selects the integer one on x87 machines too.
//
// Operations: from_double, from_uint64, from_int64 (all exact), from_bits(negative,
// biased exponent, significand); + - * / and unary -; == < <= > >=; to_double();
// to_int32_nearest(); is_nan(), is_infinite(), negative(), biased_exponent(),
// significand().

#include "console/number/extended_hardware.hpp"
#include "console/number/extended_software.hpp"

namespace varn {

#if defined(VARN_HAS_HARDWARE_EXTENDED) && !defined(VARN_SOFT_EXTENDED)
using Extended = HardwareExtended;
#else
using Extended = SoftwareExtended;
#endif

}  // namespace varn
