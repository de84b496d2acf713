#include "console/printer/printer_channel.hpp"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "console/number/number_format.hpp"
#include "console/printer/linux_printer_device.hpp"
#include "console/printer/printer_errors.hpp"
#include "console/run_failure.hpp"

namespace varn {

namespace {
constexpr std::string_view line_end = "\r\n";
}  // namespace

PrinterChannel::PrinterChannel() : PrinterChannel(LinuxPrinterDevice::from_environment()) {}

PrinterChannel::PrinterChannel(std::unique_ptr<PrinterDevice> device)
    : device_(std::move(device)) {}

PrinterChannel::~PrinterChannel() { close_printer(); }

void PrinterChannel::printer_text(std::string_view text, bool end_line, CallSite where) {
  write_item(text, end_line, where);
}

void PrinterChannel::printer_number(double value, bool end_line, CallSite where) {
  write_item(format_number(value) + ' ', end_line, where);
}

void PrinterChannel::close_printer() noexcept {
  if (!open_) return;
  device_->close();
  open_ = false;
}

void PrinterChannel::write_item(std::string_view item, bool end_line, CallSite where) {
  // The item with every line end it brings about, sent in one go; the automatic line
  // end after the last column goes out before the next character.
  std::string bytes;
  std::uint8_t column = column_;
  if (column > 0 && std::size_t{column} + item.size() > width_) {
    bytes += line_end;
    column = 0;
  }
  for (const char c : item) {
    bytes += c;
    if (static_cast<unsigned char>(c) < 32) continue;  // control characters take no column
    if (++column == width_) {
      bytes += line_end;
      column = 0;
    }
  }
  if (end_line) {
    bytes += line_end;
    column = 0;
  }
  if (bytes.empty()) return;  // no byte, so no reason to open the device
  open_device(where);
  send(bytes, where);
  column_ = column;
}

void PrinterChannel::open_device(CallSite where) {
  while (!open_) {
    const int error = device_->open();
    if (error == 0) {
      open_ = true;
    } else if (error != EINTR) {
      raise_error(open_failure_message(error), where);
    }
  }
}

void PrinterChannel::send(std::string_view bytes, CallSite where) {
  // A short write is the device taking part of the bytes: send the rest. Only an
  // interrupted call is repeated; what was sent before a failure stays sent.
  while (!bytes.empty()) {
    const PrinterDevice::WriteResult result = device_->write(bytes);
    if (result.error == EINTR) continue;
    if (result.error != 0) raise_error(write_failure_message(result.error), where);
    // Taking nothing without an error is a device that does not move on.
    if (result.written == 0) raise_error(failure_text::device_timeout, where);
    bytes.remove_prefix(std::min(result.written, bytes.size()));
  }
}

}  // namespace varn
