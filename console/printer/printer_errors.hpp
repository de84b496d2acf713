#pragma once
// How the printer's operating-system errors become the channel's fixed messages. A
// write and an open report the same errno through different tables: what an open
// cannot get past means the device is not there, what a write meets is a fault of a
// device that was there.

#include <string>
#include <string_view>

#include "console/run_failure.hpp"

namespace varn {

// ENOSPC out of paper; ETIMEDOUT, EAGAIN, EBUSY timeout; EACCES, EPERM, EROFS
// permission; ENXIO, ENODEV unavailable; EIO, EFBIG (a file at its size limit) and
// everything else an I/O error.
[[nodiscard]] std::string_view write_failure_message(int error);

// As for a write, except that EBUSY is a device held by another program (a sharing
// violation: "Permission denied"), EIO stays an I/O error, and every other error
// (no such file, a directory, no port behind the device node, ...) means the device
// cannot be opened: "Device unavailable".
[[nodiscard]] std::string_view open_failure_message(int error);

// The line for standard error: which printer, why, and where it was chosen.
[[nodiscard]] std::string printer_failure_detail(std::string_view name, std::string_view reason);

}  // namespace varn
