#pragma once
// The line printer as the report sees it: opened on the first byte, every byte sent
// before the call returns, an 80-column line with CR LF line ends, and device
// failures raised as a RunFailure. It sends nothing of its own: no set-up, no form
// feed, nothing at the end of the run.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/printer/printer_device.hpp"
#include "console/run_failure.hpp"

namespace varn {

class PrinterChannel {
 public:
  static constexpr std::uint8_t line_width = 80;

  // The printer VARN_PRINTER names (by default /dev/lp0); nothing is opened yet.
  PrinterChannel();
  explicit PrinterChannel(std::unique_ptr<PrinterDevice> device);
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;
  ~PrinterChannel();

  // The text as one item: a line end first when it would run past the line width
  // and the line is not empty; when end_line is set, a line end after it.
  void printer_text(std::string_view text, bool end_line, CallSite where = CallSite::current());
  // The number text and one blank behind it, as one item.
  void printer_number(double value, bool end_line, CallSite where = CallSite::current());
  // Closes the device if it is open. Never fails: at the end of a run there is
  // nobody left to tell.
  void close_printer() noexcept;

  [[nodiscard]] bool is_open() const noexcept { return open_; }
  // Printable characters sent since the last line end.
  [[nodiscard]] std::uint8_t column() const noexcept { return column_; }
  [[nodiscard]] std::uint8_t width() const noexcept { return width_; }

 private:
  void write_item(std::string_view item, bool end_line, CallSite where);
  void open_device(CallSite where);
  void send(std::string_view bytes, CallSite where);

  // The device holds the operating-system handle; it is valid while open_ is set.
  std::unique_ptr<PrinterDevice> device_;
  bool open_ = false;
  std::uint8_t column_ = 0;
  std::uint8_t width_ = line_width;  // never changed by the program
};

}  // namespace varn
