#pragma once
// The printed report of one pass: the transmit side, then the receive side, each a
// header with its frequency and one line per link to open, then seven empty lines.

#include "calc/link_chart.hpp"

namespace varn {

class PrinterChannel;

// The A digits the report prints for one side: the screen's in HighBand; in the low
// band the A count converted again with the table the step alone picks.
[[nodiscard]] BitString report_a_bits(const PassInputs& inputs, Mode mode, const LinkSide& side);

void print_link_report(PrinterChannel& printer, const PassInputs& inputs, Mode mode,
                       const LinkChart& chart);

}  // namespace varn
