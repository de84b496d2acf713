#pragma once
// A sheet sent to the printer (VARN_PRINTER) as one report, a print job of the
// settings given: titled by what it is ("varn chart 146.52/146.52 MHz") and paged (66
// lines a page), so that the print service puts each sheet page on a page of paper.
// Fails as the printer does, with a RunFailure.

#include <string>
#include <string_view>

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

 private:
  PrinterChannel printer_;
  std::string line_;  // the start of a line whose end has not come yet
};

// `sheet`: lines ended by line feeds, pages of sheet_page_lines.
void print_sheet(std::string_view sheet, PrintJobSettings settings);

}  // namespace varn
