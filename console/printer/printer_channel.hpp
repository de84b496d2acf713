#pragma once
// The line printer as the report sees it: opened on the first byte, every byte sent
// before the call returns, an 80-column line with CR LF line ends, and device
// failures raised as a RunFailure. It sends nothing of its own: no set-up, no form
// feed, nothing at the end of the run.
//
// A report is marked with begin_report() and end_report(), which carry the settings
// of its print job (print_job_settings.hpp). The bytes stay the same; what changes is
// how they reach a device that wants whole reports (a file gets each report in one
// write, the print service one job per report), and a paged report gets a form feed
// between its pages on a printer whose paper comes in sheets (the print service).
// Items outside a report go out one by one. A whole document (a PDF) is a report of
// its own, sent as it is by print_document().
//
// A printer that takes nothing now is waited for, through the waiter (the console's,
// which also watches the keyboard for Ctrl+C), until it has taken no byte for the
// timeout: then "Device timeout".

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/print_job_settings.hpp"
#include "console/printer/printer_device.hpp"
#include "console/run_failure.hpp"

namespace varn {

// What waiting for a stalled printer came to.
enum class PrinterWait { Ready, TimedOut, Break };
// Waits until fd (-1: none) is writable, at most for the timeout.
using PrinterWaiter = std::function<PrinterWait(int fd, std::chrono::milliseconds timeout)>;

// How long a printer may take no byte before the run ends with "Device timeout".
inline constexpr std::chrono::milliseconds default_printer_timeout{30'000};
// The variable that shortens it, for tests only: a count of milliseconds.
inline constexpr std::string_view printer_timeout_variable = "VARN_PRINTER_TIMEOUT_MS";
[[nodiscard]] std::chrono::milliseconds printer_timeout_from_environment();

// The waiter without a keyboard: poll(2) on the descriptor alone.
[[nodiscard]] PrinterWait wait_writable(int fd, std::chrono::milliseconds timeout);

// Whether no byte of the text is a control character (below 32): a text that a line
// takes as it stands, a column a byte but for the bytes of letters beyond ASCII.
[[nodiscard]] bool holds_no_control(std::string_view text);

class PrinterChannel {
 public:
  static constexpr std::uint8_t line_width = 80;

  // The printer VARN_PRINTER names (by default /dev/lp0) and the timeout of the
  // environment; nothing is opened yet.
  PrinterChannel();
  explicit PrinterChannel(std::unique_ptr<PrinterDevice> device,
                          std::chrono::milliseconds timeout = default_printer_timeout);
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;
  ~PrinterChannel();

  // The text as one item: a line end first when it would run past the line width
  // and the line is not empty; when end_line is set, a line end after it.
  void printer_text(std::string_view text, bool end_line, CallSite where = CallSite::current());
  // Lines each ended by a line feed (the last may lack it), each as the item
  // printer_text(line, line.size() < width()) would send: the same bytes.
  void printer_lines(std::string_view lines, CallSite where = CallSite::current());
  // The number text and one blank behind it, as one item.
  void printer_number(double value, bool end_line, CallSite where = CallSite::current());
  // Closes the device if it is open. Never fails: what the device found lost on
  // closing is kept for lost_reports().
  void close_printer() noexcept;
  // What the closed printer found lost of the reports it had taken (the print
  // service's jobs), a line each for standard error: "printer NAME: print job ...".
  [[nodiscard]] const std::vector<std::string>& lost_reports() const noexcept { return lost_; }

  // The items between these two calls are one report, a job with these settings.
  void begin_report(PrintJobSettings settings = {});
  void end_report(CallSite where = CallSite::current());
  // A whole document of settings.format, its bytes as they are, as one report; for a
  // printer that takes_format() it only.
  void print_document(const PrintJobSettings& settings, std::string_view document,
                      CallSite where = CallSite::current());
  // True when the printer takes documents of this format: text every printer, PDF
  // the print service only. Opens nothing.
  [[nodiscard]] bool takes_format(DocumentFormat format) const;

  void set_waiter(PrinterWaiter waiter);

  [[nodiscard]] bool is_open() const noexcept { return open_; }
  // Printable characters sent since the last line end.
  [[nodiscard]] std::uint8_t column() const noexcept { return column_; }
  [[nodiscard]] std::uint8_t width() const noexcept { return width_; }

 private:
  void write_item(std::string_view item, bool end_line, CallSite where);
  // Tells the device that the report begins, once, before its first byte.
  void begin_device_report(CallSite where);
  void open_device(CallSite where);
  void send(std::string_view bytes, CallSite where);
  // Room for `size` more bytes in the report gathered for a device that takes it whole,
  // what is gathered sent first where it would pass its bound.
  void make_room_in_report(std::size_t size, CallSite where);
  [[noreturn]] void raise_device_error(int error, PrinterDevice::Step step, CallSite where) const;
  [[noreturn]] void raise_timeout(CallSite where) const;

  // The device holds the operating-system handle; it is valid while open_ is set.
  std::unique_ptr<PrinterDevice> device_;
  std::chrono::milliseconds timeout_;
  PrinterWaiter waiter_ = wait_writable;
  bool open_ = false;
  bool in_report_ = false;
  bool report_begun_ = false;  // the device has seen this report's begin_report()
  PrintJobSettings report_settings_;
  int report_lines_ = 0;         // line ends sent in this report, for its page breaks
  bool page_break_due_ = false;  // a page is full: a form feed before the next byte
  // A report gathered for a device that takes it whole, up to this many bytes; the
  // rest of a longer one follows in pieces of that size.
  static constexpr std::size_t gathered_report_bytes = 1 << 20;
  std::string report_bytes_;
  std::string item_bytes_;  // the bytes of the item being sent
  std::vector<std::string> lost_;
  std::uint8_t column_ = 0;
  std::uint8_t width_ = line_width;  // never changed by the program
};

}  // namespace varn
