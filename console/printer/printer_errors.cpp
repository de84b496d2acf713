#include "console/printer/printer_errors.hpp"

#include <cerrno>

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

}  // namespace varn
