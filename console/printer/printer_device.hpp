#pragma once
// The seam between the printer channel and the operating system: open, one write
// call, close. The channel does the retrying and the error mapping, so a test device
// can hand it EINTR, short writes and any errno.

#include <cstddef>
#include <string_view>

namespace varn {

class PrinterDevice {
 public:
  struct WriteResult {
    std::size_t written = 0;  // bytes the system took; may be fewer than offered
    int error = 0;            // the errno when the call failed, else 0
  };

  PrinterDevice() = default;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  virtual ~PrinterDevice() = default;

  // Opens the device for writing: 0, or the errno that stopped it. A file that is
  // neither a character device nor a regular file is refused with ENODEV.
  [[nodiscard]] virtual int open() = 0;
  // One write call of the system on the open device.
  [[nodiscard]] virtual WriteResult write(std::string_view bytes) = 0;
  // Closes the device if it is open; reports nothing.
  virtual void close() noexcept = 0;
};

}  // namespace varn
