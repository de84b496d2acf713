#pragma once
// A device or a file as printer. A character device (parallel port, USB printer,
// serial line, ...) gets every item as it comes, through a non-blocking descriptor
// that the channel waits on; a terminal among them gets raw output for the run. A
// regular file is appended to, so a printout to a file never destroys an earlier
// one, and gets each report in one write (a long one in writes of a megabyte, the
// file locked with flock(2) meanwhile), so that runs sharing the file never mix
// their lines; before each report the path is opened again if it no longer names
// the open file (deleted, or another file renamed over it). Nothing else is a
// printer.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "console/printer/printer_device.hpp"

namespace varn {

class LinuxPrinterDevice final : public PrinterDevice {
 public:
  // `create_file`: a missing path is created as a regular file. Off for the default
  // device, so that a machine without a printer never gets a file in /dev instead.
  LinuxPrinterDevice(std::string path, bool create_file);
  ~LinuxPrinterDevice() override;

  [[nodiscard]] int open() override;
  [[nodiscard]] WriteResult write(std::string_view bytes) override;
  void close() noexcept override;

  [[nodiscard]] int begin_report(const PrintJobSettings& settings) override;
  [[nodiscard]] int end_report() override;
  [[nodiscard]] bool takes_whole_reports() const override { return fd_ >= 0 && regular_file_; }
  [[nodiscard]] int wait_fd() const override { return fd_; }

  [[nodiscard]] std::string name() const override { return path_; }
  [[nodiscard]] Failure failure(int error, Step step) const override;

 private:
  std::string path_;
  bool create_file_;
  int fd_ = -1;
  bool regular_file_ = false;
  dev_t device_ = 0;  // the open file's identity, to tell when the path names another
  ino_t inode_ = 0;
  int line_slot_ = -1;          // the terminal settings to put back, for a terminal
  bool not_a_printer_ = false;  // the last open found neither a device nor a file
};

}  // namespace varn
