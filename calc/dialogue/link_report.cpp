#include "calc/dialogue/link_report.hpp"

#include <string_view>

#include "calc/links/weight_bits.hpp"
#include "console/printer/printer_channel.hpp"

namespace varn {

namespace {

void print_links(PrinterChannel& printer, const BitString& digits, std::string_view text) {
  const auto count = static_cast<int>(digits.size());
  for (int k = 0; k < count; ++k) {
    if (digits[static_cast<std::size_t>(k)] != '1') continue;
    printer.printer_text(text, false);
    printer.printer_number(count - 1 - k, true);
  }
}

void print_header(PrinterChannel& printer, std::string_view text, double mhz) {
  printer.printer_text(text, false);
  printer.printer_number(mhz, false);
  printer.printer_text("MHZ", true);
}

void print_empty_line(PrinterChannel& printer) { printer.printer_text("", true); }

}  // namespace

void print_link_report(PrinterChannel& printer, const PassInputs& inputs, Mode mode,
                       const LinkChart& chart) {
  const bool high_band = mode == Mode::HighBand;
  printer.begin_report();
  print_header(printer, high_band ? "TRANSMIT " : "  TRANSMIT ", inputs.tx_mhz);
  print_empty_line(printer);
  print_links(printer, chart.transmit.n_bits, "    OPEN N");
  print_empty_line(printer);
  print_links(printer, report_a_bits(inputs, mode, chart.transmit), "    OPEN A");
  print_header(printer, "  RECIEVE ", inputs.rx_mhz);
  print_empty_line(printer);
  print_links(printer, chart.receive.n_bits, "    OPEN N");
  if (high_band) print_empty_line(printer);
  print_links(printer, report_a_bits(inputs, mode, chart.receive), "    OPEN A");
  for (int i = 0; i < 7; ++i) print_empty_line(printer);
  printer.end_report();
}

}  // namespace varn
