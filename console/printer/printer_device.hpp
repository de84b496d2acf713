#pragma once
// The seam between the printer channel and what takes the bytes (a device, a file,
// the print service): open, one write call, close, and the report boundaries. The
// channel does the retrying, the waiting and the raising, so a test device can hand
// it EINTR, EAGAIN, short writes and any error code.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/print_job_settings.hpp"

namespace varn {

class PrinterDevice {
 public:
  struct WriteResult {
    std::size_t written = 0;  // bytes the system took; may be fewer than offered
    int error = 0;            // the error code when the call failed, else 0
  };

  // Where an error code came from, for its message.
  enum class Step { Open, Write };
  // What the run's failure says about an error code: one of the fixed messages,
  // and the reason in the system's words for standard error.
  struct Failure {
    std::string_view message;
    std::string reason;
    bool is_break = false;  // Ctrl+C ended the wait: the break end, not a failure report
  };
  // True when Ctrl+C has been typed; for a device that waits inside a library.
  using BreakCheck = std::function<bool()>;

  PrinterDevice() = default;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  virtual ~PrinterDevice() = default;

  // Opens the device for writing: 0, or the error code that stopped it. A file that
  // is neither a character device nor a regular file is refused with ENODEV.
  [[nodiscard]] virtual int open() = 0;
  // One write call on the open device. EAGAIN: it takes nothing now; the channel
  // waits on wait_fd() and offers the bytes again.
  [[nodiscard]] virtual WriteResult write(std::string_view bytes) = 0;
  // Closes the device if it is open; reports nothing.
  virtual void close() noexcept = 0;

  // The report boundaries, on the open device: begin_report() just before a
  // report's first byte, with the report's job settings, end_report() after its
  // last. 0, or an error code.
  [[nodiscard]] virtual int begin_report(const PrintJobSettings& /*settings*/) { return 0; }
  [[nodiscard]] virtual int end_report() { return 0; }
  // True when the device takes documents of the format; every device takes text.
  [[nodiscard]] virtual bool takes_format(DocumentFormat format) const {
    return format == DocumentFormat::Text;
  }
  // True: the paper comes in sheets, and a paged report gets a form feed between
  // its pages; false: continuous paper, which gets the report's bytes as they are.
  [[nodiscard]] virtual bool takes_page_breaks() const { return false; }
  // True: the channel gathers a report and hands it over in one write (a file
  // shared with other runs), a report of more than a megabyte in writes of that
  // size between begin_report() and end_report(); false: every item goes out as it
  // comes.
  [[nodiscard]] virtual bool takes_whole_reports() const { return false; }
  // The descriptor that poll(2) tells writable again after EAGAIN; -1 for none.
  [[nodiscard]] virtual int wait_fd() const { return -1; }

  // A device that waits where the channel cannot (inside the print service's
  // library) asks this now and then, and ends the wait with a break failure.
  virtual void set_break_check(const BreakCheck& /*check*/) {}

  // What the device found at close() about reports it had taken and then lost (a
  // print service asked what became of its jobs): one line each, for standard error.
  [[nodiscard]] virtual std::vector<std::string> lost_reports() const { return {}; }

  // How the user names this printer in VARN_PRINTER.
  [[nodiscard]] virtual std::string name() const = 0;
  // The message and reason of an error code this device returned; by default the
  // code is an errno.
  [[nodiscard]] virtual Failure failure(int error, Step step) const;
};

}  // namespace varn
