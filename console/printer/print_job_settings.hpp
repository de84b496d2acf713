#pragma once
// What one report is to the printer that takes it: the settings of its print job,
// handed to PrinterChannel::begin_report() or PrinterChannel::print_document().
//
// A device or a file (continuous paper) gets a report's bytes as they are, whatever
// the settings say. The print service makes one job of each report and reads them all:
//
//   title    The job's name in the queue, and its document's: what the report is,
//            e.g. "varn plan radio.csv". Empty: "varn link report".
//   options  The user's job options (--print-option NAME=VALUE), in the order given.
//            They go to the job as they are and win over every other option.
//   paged    The text is a sheet: pages of sheet_page_lines lines, each line at most
//            80 columns. The print service gets a form feed between two pages and the
//            options of sheet_fit_options, which fit such a page on A4 and on Letter,
//            except those the queue's own saved options (lpoptions, the queue's
//            defaults) or the user's options set.
//   format   Text: lines written through printer_text() and printer_number().
//            Pdf: one whole PDF document given to print_document(), sent to the
//            service as it is; only a printer whose takes_format(DocumentFormat::Pdf)
//            is true takes it (the print service; a device or a file gets the text).

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

enum class DocumentFormat { Text, Pdf };

struct PrintOption {
  std::string name;
  std::string value;
  friend bool operator==(const PrintOption&, const PrintOption&) = default;
};

// A sheet's page: 66 lines, 11 inches of continuous paper at 6 lines an inch.
inline constexpr int sheet_page_lines = 66;

// What fits 80 columns by 66 lines on both A4 and Letter with the print service's
// text filter: 12 characters and 7 lines an inch (6.7 by 9.4 inches) inside margins
// of half an inch (36 points) all round, which leave 7.3 by 10.2 inches on A4 and
// 7.5 by 10 inches on Letter.
struct FitOption {
  std::string_view name;
  std::string_view value;
};
inline constexpr std::array<FitOption, 6> sheet_fit_options = {{
    {"cpi", "12"},
    {"lpi", "7"},
    {"page-left", "36"},
    {"page-right", "36"},
    {"page-top", "36"},
    {"page-bottom", "36"},
}};

// The title of a job whose settings give none.
inline constexpr std::string_view default_job_title = "varn link report";

struct PrintJobSettings {
  std::string title;
  std::vector<PrintOption> options;
  bool paged = false;
  DocumentFormat format = DocumentFormat::Text;
};

}  // namespace varn
