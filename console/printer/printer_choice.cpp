#include "console/printer/printer_choice.hpp"

#include <cstdlib>
#include <string>

#include "console/printer/linux_printer_device.hpp"

namespace varn {

std::unique_ptr<PrinterDevice> printer_from_environment() {
  const char* named = std::getenv(std::string(printer_variable).c_str());
  if (named == nullptr || *named == '\0') {
    // Never created: a machine without a printer must not get a file in /dev.
    return std::make_unique<LinuxPrinterDevice>(std::string(default_printer_path), false);
  }
  return std::make_unique<LinuxPrinterDevice>(named, true);
}

}  // namespace varn
