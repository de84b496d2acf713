#pragma once
// A queue of the system's print service (CUPS) as printer, through its client
// library, which is loaded when the queue is first used (print_service_library.hpp).
// One print job per report, with the title and options of the report's job settings
// (print_job_settings.hpp): created at the report's first byte (Create-Job), its
// document sent as it comes (Send-Document, text/plain or application/pdf) and
// finished after its last byte, so the service converts it for whatever printer it
// drives. Each job has a connection of its own, made for it and closed after it: a
// connection left standing between two reports can be closed by the service at
// any moment. A job that fails on the way is canceled, never left waiting for the
// rest of its document.
//
// The server is the one every client of the service uses (CUPS_SERVER, the client
// configuration); an empty queue name is the user's default destination (lpoptions,
// LPDEST, PRINTER, then the server's default). The bytes are the device form's.
//
// Waiting: a call may wait for the service up to the printer timeout, counted from
// the call's start, then "Device timeout". The library's own wait limit is that
// timeout too: it gives up on an answer whose rest does not come within that limit
// without asking anyone, so a shorter limit fails answers that a busy service sends
// in two parts. Ctrl+C is watched by a thread of its own meanwhile (break_watch.hpp).
//
// At the end of the run the service is asked once what became of the jobs the run
// gave it; the lost ones are told by lost_reports() (print_job_accounting.hpp).

#include <cups/cups.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/break_watch.hpp"
#include "console/printer/print_job_accounting.hpp"
#include "console/printer/printer_device.hpp"

namespace varn {

struct PrintServiceLibrary;

// The fixed message for a status of the service: destination or server missing
// "Device unavailable", not allowed "Permission denied", the job refused or
// cancelled or the printer not taking jobs "Device fault", a stalled connection
// "Device timeout", anything else "Device I/O error".
[[nodiscard]] std::string_view print_service_failure_message(ipp_status_t status, bool timed_out);

class PrintServiceDevice final : public PrinterDevice {
 public:
  // queue: "QUEUE" or "QUEUE/INSTANCE"; empty for the default destination.
  // timeout: how long a call may wait for the service before the run gives up.
  PrintServiceDevice(std::string queue, std::chrono::milliseconds timeout);
  PrintServiceDevice(const PrintServiceDevice&) = delete;
  PrintServiceDevice& operator=(const PrintServiceDevice&) = delete;
  ~PrintServiceDevice() override;

  [[nodiscard]] int open() override;
  [[nodiscard]] WriteResult write(std::string_view bytes) override;
  void close() noexcept override;
  [[nodiscard]] int begin_report(const PrintJobSettings& settings) override;
  [[nodiscard]] int end_report() override;
  [[nodiscard]] bool takes_format(DocumentFormat /*format*/) const override { return true; }
  [[nodiscard]] bool takes_page_breaks() const override { return true; }
  void set_break_check(const BreakCheck& check) override { watch_.set_check(check); }

  [[nodiscard]] std::string name() const override;
  // Every error code of this device is the one failure it kept.
  [[nodiscard]] Failure failure(int error, Step step) const override;
  [[nodiscard]] std::vector<std::string> lost_reports() const override { return lost_; }

 private:
  // A call of the library, watched for Ctrl+C and timed from its start.
  template <typename Call>
  auto watched(Call call);
  static int on_timeout(http_t* http, void* device);

  // A request about the destination, and the job when job_id is not 0, from the user.
  [[nodiscard]] ipp_t* new_request(ipp_op_t operation, int job_id = 0) const;
  [[nodiscard]] int connect(std::chrono::milliseconds patience);
  void disconnect() noexcept;
  [[nodiscard]] int start_job();
  [[nodiscard]] int finish_job();
  [[nodiscard]] int ask_printer_state();
  [[nodiscard]] int create_job(const std::string& title);
  [[nodiscard]] int start_document(const std::string& title);
  // The job on the way has failed: it is canceled, and the failure stays kept.
  [[nodiscard]] int job_failed(int error) noexcept;
  void cancel_job(int job_id) noexcept;
  // The end-of-run question: what became of the jobs the run sent.
  void account_for_jobs() noexcept;
  // Asks it; empty, or why the service could not be asked.
  [[nodiscard]] std::string ask_for_jobs();

  // Keeps the failure and returns the code for it.
  [[nodiscard]] int failed(ipp_status_t status, std::string reason);
  // A call that came back without what it was for; `answer` is what it got, if
  // anything; `step` says what was being done, for the reason.
  [[nodiscard]] int call_failed(ipp_t* answer, std::string_view step);
  // A request the service answered with an HTTP error, or whose sending failed.
  [[nodiscard]] int http_failed(http_status_t status, std::string_view step);

  std::string queue_;
  std::chrono::milliseconds timeout_;
  const PrintServiceLibrary* library_ = nullptr;
  http_t* http_ = nullptr;
  cups_dest_t* dest_ = nullptr;
  std::string printer_uri_;
  std::string resource_;  // the path the requests are posted to
  int job_id_ = 0;        // the job being sent; 0 when none
  bool in_report_ = false;
  PrintJobSettings settings_;  // of the report being sent; bytes outside one get the defaults
  std::string title_;          // the job name sent for it
  std::vector<SentJob> sent_;  // every job the service took whole
  bool accounted_ = false;
  std::vector<std::string> lost_;
  bool timed_out_ = false;
  bool broken_ = false;  // Ctrl+C during a wait
  std::chrono::milliseconds patience_;
  std::chrono::steady_clock::time_point call_started_;
  BreakWatch watch_;
  Failure failure_;
};

}  // namespace varn
