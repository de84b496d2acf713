#pragma once
// The printed report of one pass: the transmit side, then the receive side, each a
// header with its frequency and one line per link to open, then seven empty lines.

#include "calc/links/link_chart.hpp"

namespace varn {

class PrinterChannel;

void print_link_report(PrinterChannel& printer, const PassInputs& inputs, Mode mode,
                       const LinkChart& chart);

}  // namespace varn
