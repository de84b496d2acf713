#pragma once
// The divider arithmetic: from the operator's entries of one pass to the N and A
// strings of the transmit and the receive side, in one of the three calculation modes.
//
// Every right-hand side is evaluated in extended precision and rounded to a double
// only where it is stored. Two rules keep a typed decimal frequency, which is never
// exact in binary, on its channel:
//   - Step5k: N and A both come from the same whole-kHz value of f (N is that value
//     divided by 200, truncated toward zero; A is its remainder divided by the step).
//   - Step6k25: f in kHz is first taken to the nearest hertz (f * 1000 rounded to an
//     integer, ties to even, then / 1000), so a hair below a channel counts as on it.
// Example: HighBand, tx 450.0125 MHz gives the count 36001: N 1000110010, A 100001.

#include "calc/links/link_chart.hpp"
#include "console/run_failure.hpp"

namespace varn {

// Fails only with RunFailure {Error, "Overflow"}: a stored value beyond the double
// range or not a number, or a whole-kHz rounding outside the signed 32-bit range. The
// failure names the store or rounding in the arithmetic that trapped.
[[nodiscard]] LinkChart compute_link_chart(const PassInputs& inputs, Mode mode);
// The same into `chart`, every member of it set anew: a plan works every row's chart out
// in the channel's own record, where a chart made and copied there would cost.
void compute_link_chart(const PassInputs& inputs, Mode mode, LinkChart& chart);

}  // namespace varn
