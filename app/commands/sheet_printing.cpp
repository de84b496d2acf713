#include "app/commands/sheet_printing.hpp"

#include "console/printer/printer_channel.hpp"

namespace varn {

SheetPrinter::SheetPrinter(PrintJobSettings settings) {
  printer_.begin_report(std::move(settings));
}

SheetPrinter::~SheetPrinter() { printer_.close_printer(); }

// Line by line through the printer channel. A line of the full 80 columns ends by
// itself at the printer, so it asks for no line end of its own (printer_lines). The
// whole lines of the text go as they stand there; only a line begun in an earlier
// piece is put together.
void SheetPrinter::take(std::string_view text) {
  const std::size_t whole = text.rfind('\n') + 1;  // 0 when no line ends in the text
  std::string_view lines = text.substr(0, whole);
  if (!line_.empty() && !lines.empty()) {
    const std::size_t end = lines.find('\n') + 1;
    line_ += lines.substr(0, end);
    printer_.printer_lines(line_);
    line_.clear();
    lines.remove_prefix(end);
  }
  printer_.printer_lines(lines);
  line_ += text.substr(whole);
}

void SheetPrinter::finish() {
  if (!line_.empty()) printer_.printer_text(line_, line_.size() < PrinterChannel::line_width);
  line_.clear();
  printer_.end_report();
  printer_.close_printer();
}

std::vector<std::string> print_sheet(std::string_view sheet, PrintJobSettings settings) {
  SheetPrinter printer(std::move(settings));
  printer.take(sheet);
  printer.finish();
  return printer.lost_reports();
}

bool printer_takes_pdf() { return PrinterChannel().takes_format(DocumentFormat::Pdf); }

std::vector<std::string> print_sheet_as(bool as_pdf, PrintJobSettings settings,
                                        const std::function<std::string()>& pdf,
                                        const std::function<std::string()>& text) {
  if (as_pdf && printer_takes_pdf()) {
    settings.format = DocumentFormat::Pdf;
    settings.paged = false;
    PrinterChannel printer;
    printer.print_document(settings, pdf());
    printer.close_printer();
    return printer.lost_reports();
  }
  return print_sheet(text(), std::move(settings));
}

}  // namespace varn
