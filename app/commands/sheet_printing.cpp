#include "app/commands/sheet_printing.hpp"

#include "console/printer/printer_channel.hpp"

namespace varn {

// Line by line through the printer channel. A line of the full 80 columns ends by
// itself at the printer, so it asks for no line end of its own.
void print_sheet(std::string_view sheet, PrintJobSettings settings) {
  PrinterChannel printer;
  printer.begin_report(std::move(settings));
  while (!sheet.empty()) {
    const std::size_t end = sheet.find('\n');
    const std::string_view line = sheet.substr(0, end);
    printer.printer_text(line, line.size() < PrinterChannel::line_width);
    sheet.remove_prefix(end == std::string_view::npos ? sheet.size() : end + 1);
  }
  printer.end_report();
  printer.close_printer();
}

}  // namespace varn
