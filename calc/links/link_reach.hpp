#pragma once
// How far a mode's links reach: the highest frequency a side can be set to, with every
// link open (N 1023 and A 63), worked out exactly as the achieved frequency is.
// Example: HighBand transmit (64 x 1023 + 63) x 12.5 kHz = 819.1875 MHz; Step5k with the
// default IF receive 1023 x 200 kHz + 63 x 5 kHz + 10.7 MHz = 215.615 MHz.

#include "calc/links/achieved_frequency.hpp"
#include "calc/links/exact_decimal.hpp"
#include "calc/links/link_chart.hpp"

namespace varn {

[[nodiscard]] ExactDecimal highest_reach_mhz(Mode mode, Side side, const ChannelTerms& terms);

}  // namespace varn
