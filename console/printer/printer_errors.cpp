/*
 * Turns an errno from the printer into one of the fixed failure texts, with one switch for opening
 * and another for writing. PrinterDevice::failure picks the switch by its step and pairs the text
 * with the system's own wording. The detail line is built apart from these, from the name and
 * reason it is given.
 */
#include "console/printer/printer_errors.hpp"

#include <cerrno>
#include <cstring>

#include "console/printer/printer_choice.hpp"
#include "console/printer/printer_device.hpp"

namespace varn {

std::string_view write_failure_message(int error) {
  switch (error) {
    case ENOSPC:
      return failure_text::out_of_paper;
    case ETIMEDOUT:
    case EAGAIN:
    case EBUSY:
      return failure_text::device_timeout;
    case EACCES:
    case EPERM:
    case EROFS:
      return failure_text::permission_denied;
    case ENXIO:
    case ENODEV:
      return failure_text::device_unavailable;
    default:
      return failure_text::device_io_error;
  }
}

std::string_view open_failure_message(int error) {
  switch (error) {
    case ENOSPC:
      return failure_text::out_of_paper;
    case ETIMEDOUT:
    case EAGAIN:
      return failure_text::device_timeout;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
      return failure_text::permission_denied;
    case EIO:
      return failure_text::device_io_error;
    default:
      return failure_text::device_unavailable;
  }
}

// Each step other than Step::Open goes through the write table, so EBUSY gives "Permission denied"
// on an open but "Device timeout" on the rest.
PrinterDevice::Failure PrinterDevice::failure(int error, Step step) const {
  return {step == Step::Open ? open_failure_message(error) : write_failure_message(error),
          std::strerror(error)};
}

std::string printer_failure_detail(std::string_view name, std::string_view reason) {
  std::string detail = "printer ";
  detail += name;
  detail += ": ";
  detail += reason;
  detail += " (";
  detail += printer_variable;
  detail += " chooses the printer)";
  return detail;
}

}  // namespace varn
