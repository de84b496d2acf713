#pragma once
// The printed report of one pass: the transmit side, then the receive side, each a
// header with its frequency and one line per link to open, then seven empty lines.

#include "calc/links/link_chart.hpp"
#include "console/printer/print_job_settings.hpp"

namespace varn {

class PrinterChannel;

// The report's print job: titled by the pass's frequencies, "varn 146.52/146.52 MHz".
[[nodiscard]] PrintJobSettings link_report_job(const PassInputs& inputs);

void print_link_report(PrinterChannel& printer, const PassInputs& inputs, Mode mode,
                       const LinkChart& chart);

}  // namespace varn
