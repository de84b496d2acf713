/*
 * Picks the printer device from one environment variable: a print service queue when the value has
 * the prefix, else a path.
 */
#include "console/printer/printer_choice.hpp"

#include <cstdlib>
#include <string>

#include "console/printer/linux_printer_device.hpp"
#include "console/printer/print_service_device.hpp"
#include "console/printer/printer_channel.hpp"

namespace varn {

std::unique_ptr<PrinterDevice> printer_from_environment() {
  const char* named = std::getenv(std::string(printer_variable).c_str());
  if (named == nullptr || *named == '\0') {
    // Never created: a machine without a printer must not get a file in /dev.
    return std::make_unique<LinuxPrinterDevice>(std::string(default_printer_path), false);
  }
  const std::string_view value = named;
  // substr stops at the end of a shorter value, which then compares unequal; "cups:office" leaves
  // "office", and "cups:" an empty queue name.
  if (value.substr(0, print_service_prefix.size()) == print_service_prefix) {
    return std::make_unique<PrintServiceDevice>(
        std::string(value.substr(print_service_prefix.size())), printer_timeout_from_environment());
  }
  // Unlike the default path, one named here may be created.
  return std::make_unique<LinuxPrinterDevice>(named, true);
}

}  // namespace varn
