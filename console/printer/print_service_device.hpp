#pragma once
// A queue of the system's print service (CUPS) as printer, through its client
// library: one print job per report, created at the report's first byte and
// finished after its last line, as plain text ("text/plain") or a PDF document with
// the title and options of the report's job settings (print_job_settings.hpp), so
// the service converts it for whatever printer it drives.
// The server is the one every client of the service uses (CUPS_SERVER, the client
// configuration); an empty queue name is the user's default destination (lpoptions,
// LPDEST, PRINTER, then the server's default). The bytes are the device form's.

#include <cups/cups.h>

#include <chrono>
#include <string>
#include <string_view>

#include "console/printer/printer_device.hpp"

namespace varn {

// The fixed message for a status of the service: destination or server missing
// "Device unavailable", not allowed "Permission denied", the job refused or
// cancelled or the printer not taking jobs "Device fault", a stalled connection
// "Device timeout", anything else "Device I/O error".
[[nodiscard]] std::string_view print_service_failure_message(ipp_status_t status, bool timed_out);

class PrintServiceDevice final : public PrinterDevice {
 public:
  // queue: "QUEUE" or "QUEUE/INSTANCE"; empty for the default destination.
  // timeout: how long the connection may stand still before the run gives up.
  PrintServiceDevice(std::string queue, std::chrono::milliseconds timeout);
  ~PrintServiceDevice() override;

  [[nodiscard]] int open() override;
  [[nodiscard]] WriteResult write(std::string_view bytes) override;
  void close() noexcept override;
  [[nodiscard]] int begin_report(const PrintJobSettings& settings) override;
  [[nodiscard]] int end_report() override;
  [[nodiscard]] bool takes_format(DocumentFormat /*format*/) const override { return true; }
  [[nodiscard]] bool takes_page_breaks() const override { return true; }
  void set_break_check(const BreakCheck& check) override { break_check_ = check; }

  [[nodiscard]] std::string name() const override;
  // Every error code of this device is the one failure it kept.
  [[nodiscard]] Failure failure(int error, Step step) const override;

 private:
  // Keeps the failure of the service's last call and returns the code for it.
  [[nodiscard]] int failed(ipp_status_t status, std::string reason);
  [[nodiscard]] int failed_with_last_error();
  [[nodiscard]] int start_job();
  [[nodiscard]] int finish_job();
  void release() noexcept;
  static int on_timeout(http_t* http, void* device);
  // A call of the service's library begins: the timeout counts from here.
  void calling() { call_started_ = std::chrono::steady_clock::now(); }

  std::string queue_;
  std::chrono::milliseconds timeout_;
  http_t* http_ = nullptr;
  cups_dest_t* dest_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  int job_id_ = 0;             // the job being sent; 0 when none
  PrintJobSettings settings_;  // of the report being sent; bytes outside one get the defaults
  bool timed_out_ = false;
  bool broken_ = false;  // Ctrl+C during a wait
  BreakCheck break_check_;
  std::chrono::steady_clock::time_point call_started_;
  Failure failure_;
};

}  // namespace varn
