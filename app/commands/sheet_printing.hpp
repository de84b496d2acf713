#pragma once
// A sheet sent to the printer (VARN_PRINTER) as one report, a print job of the
// settings given: titled by what it is ("varn chart 146.52/146.52 MHz") and paged (66
// lines a page), so that the print service puts each sheet page on a page of paper.
// Fails as the printer does, with a RunFailure.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/print_job_settings.hpp"
#include "console/printer/printer_channel.hpp"

namespace varn {

// The same, for a sheet handed over in pieces as its writer makes it: the report
// begins at once and ends at finish(); without a finish the printer is closed with
// the report unfinished.
class SheetPrinter {
 public:
  explicit SheetPrinter(PrintJobSettings settings);
  SheetPrinter(const SheetPrinter&) = delete;
  SheetPrinter& operator=(const SheetPrinter&) = delete;
  ~SheetPrinter();

  void take(std::string_view text);
  void finish();
  // After finish(): what the printer found lost of the job (console/printer), a line
  // each for standard error.
  [[nodiscard]] const std::vector<std::string>& lost_reports() const {
    return printer_.lost_reports();
  }

 private:
  PrinterChannel printer_;
  std::string line_;  // the start of a line whose end has not come yet
};

// `sheet`: lines ended by line feeds, pages of sheet_page_lines. Returns what the
// printer found lost, as lost_reports() does.
[[nodiscard]] std::vector<std::string> print_sheet(std::string_view sheet,
                                                   PrintJobSettings settings);

// Whether the printer (VARN_PRINTER) takes a PDF: the print service does, a device or a
// file does not. Opens nothing.
[[nodiscard]] bool printer_takes_pdf();

// The sheet to the printer: as PDF when `as_pdf` and the printer takes it, else as text
// (each made only when it is sent). Returns what the printer found lost.
[[nodiscard]] std::vector<std::string> print_sheet_as(bool as_pdf, PrintJobSettings settings,
                                                      const std::function<std::string()>& pdf,
                                                      const std::function<std::string()>& text);

}  // namespace varn
