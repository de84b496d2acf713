/*
 * Prints one pass as a report, the transmit side and then the receive side, each with its header,
 * N links and A links. The output is sequential, so the order of the calls is the order on paper,
 * and all of it must fall between begin_report and end_report. The N digits come straight from the
 * chart; the A digits go through report_a_bits and may differ from the screen's.
 */
#include "calc/dialogue/link_report.hpp"

#include <string>
#include <string_view>

#include "calc/links/weight_bits.hpp"
#include "console/number/number_format.hpp"
#include "console/printer/printer_channel.hpp"
#include "console/program_name.hpp"

namespace varn {

namespace {

// Unlike on the screen, a "0" leaves no gap: "0000000101" prints N2 and N0 on successive lines.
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

std::string frequency_text(double mhz) {
  std::string text = format_number(mhz);
  // A number may be formatted with a blank in front; dropping it keeps the title at
  // "146.52/146.52" with no gap after the slash.
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

PrintJobSettings link_report_job(const PassInputs& inputs) {
  PrintJobSettings job;
  job.title = std::string(program_name) + " " + frequency_text(inputs.tx_mhz) + "/" +
              frequency_text(inputs.rx_mhz) + " MHz";
  return job;
}

void print_link_report(PrinterChannel& printer, const PassInputs& inputs, Mode mode,
                       const LinkChart& chart) {
  const bool high_band = mode == Mode::HighBand;
  printer.begin_report(link_report_job(inputs));
  print_header(printer, high_band ? "TRANSMIT " : "  TRANSMIT ", inputs.tx_mhz);
  print_empty_line(printer);
  print_links(printer, chart.transmit.n_bits, "    OPEN N");
  print_empty_line(printer);
  // make_channel_side takes its report digits from this same function, so the report-differs
  // warning describes what is printed here.
  print_links(printer, report_a_bits(inputs, mode, chart.transmit), "    OPEN A");
  print_header(printer, "  RECIEVE ", inputs.rx_mhz);
  print_empty_line(printer);
  print_links(printer, chart.receive.n_bits, "    OPEN N");
  // On the receive side the empty line between N and A links is for the high band alone; the
  // transmit side has it in each mode.
  if (high_band) print_empty_line(printer);
  print_links(printer, report_a_bits(inputs, mode, chart.receive), "    OPEN A");
  for (int i = 0; i < 7; ++i) print_empty_line(printer);
  printer.end_report();
}

}  // namespace varn
