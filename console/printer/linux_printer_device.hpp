#pragma once
// The printer on Linux: the path in VARN_PRINTER, or the first parallel printer
// /dev/lp0. A character device (parallel port, USB printer, serial line, ...) is
// written as it is; a regular file is appended to, so a printout to a file never
// destroys an earlier one. Nothing else is a printer.

#include <memory>
#include <string>
#include <string_view>

#include "console/printer/printer_device.hpp"

namespace varn {

inline constexpr std::string_view printer_variable = "VARN_PRINTER";
inline constexpr std::string_view default_printer_path = "/dev/lp0";

class LinuxPrinterDevice final : public PrinterDevice {
 public:
  // `create_file`: a missing path is created as a regular file. Off for the default
  // device, so that a machine without a printer never gets a file in /dev instead.
  LinuxPrinterDevice(std::string path, bool create_file);
  ~LinuxPrinterDevice() override;

  // The device VARN_PRINTER names; unset or empty, /dev/lp0.
  [[nodiscard]] static std::unique_ptr<LinuxPrinterDevice> from_environment();

  [[nodiscard]] int open() override;
  [[nodiscard]] WriteResult write(std::string_view bytes) override;
  void close() noexcept override;

  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
  bool create_file_;
  int fd_ = -1;
};

}  // namespace varn
