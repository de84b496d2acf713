#pragma once
// Which printer the run uses: the one VARN_PRINTER names. "cups:QUEUE" is that
// queue of the print service and "cups:" its default destination; anything else is
// the path of a device or a file ("./cups:x" for a file whose name starts so).
// Unset or empty: the first parallel printer, /dev/lp0.

#include <memory>
#include <string_view>

#include "console/printer/printer_device.hpp"

namespace varn {

inline constexpr std::string_view printer_variable = "VARN_PRINTER";
inline constexpr std::string_view default_printer_path = "/dev/lp0";
inline constexpr std::string_view print_service_prefix = "cups:";

[[nodiscard]] std::unique_ptr<PrinterDevice> printer_from_environment();

}  // namespace varn
