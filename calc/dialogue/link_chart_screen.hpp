#pragma once
// The chart of programming links: a header with both frequencies, one row per bit,
// the transmit column at column 1 and the receive column at column 34, then the
// print-or-continue prompt and its key.

#include "calc/links/link_chart.hpp"

namespace varn {

class Console;

// Draws the chart, waits for one key and returns true when it was "P" or "p".
[[nodiscard]] bool show_link_chart(Console& console, const PassInputs& inputs, Mode mode,
                                   const LinkChart& chart);

}  // namespace varn
