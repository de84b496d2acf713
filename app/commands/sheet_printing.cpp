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

bool printer_takes_pdf() { return PrinterChannel().takes_format(DocumentFormat::Pdf); }

void print_sheet_as(bool as_pdf, PrintJobSettings settings, const std::function<std::string()>& pdf,
                    const std::function<std::string()>& text) {
  if (as_pdf && printer_takes_pdf()) {
    settings.format = DocumentFormat::Pdf;
    settings.paged = false;
    PrinterChannel printer;
    printer.print_document(settings, pdf());
    printer.close_printer();
    return;
  }
  print_sheet(text(), std::move(settings));
}

}  // namespace varn
