#include "console/printer/printer_errors.hpp"

#include <cerrno>

namespace varn {

std::string_view write_failure_message(int error) {
  switch (error) {
    case ENOSPC:
      return printer_message::out_of_paper;
    case ETIMEDOUT:
    case EAGAIN:
    case EBUSY:
      return printer_message::device_timeout;
    case EACCES:
    case EPERM:
    case EROFS:
      return printer_message::permission_denied;
    case ENXIO:
    case ENODEV:
      return printer_message::device_unavailable;
    default:
      return printer_message::device_io_error;
  }
}

std::string_view open_failure_message(int error) {
  switch (error) {
    case ENOSPC:
      return printer_message::out_of_paper;
    case ETIMEDOUT:
    case EAGAIN:
      return printer_message::device_timeout;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
      return printer_message::permission_denied;
    case EIO:
      return printer_message::device_io_error;
    default:
      return printer_message::device_unavailable;
  }
}

}  // namespace varn
