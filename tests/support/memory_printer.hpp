#pragma once
// A printer device in memory: it keeps every byte it takes and answers its calls
// from scripts, so that a test can hand the channel any error code, EINTR and short
// writes. With empty scripts it opens, takes everything and reports no error.

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/printer_device.hpp"

namespace varn {

// What the device was asked to do, what it took, and the scripts of its answers.
struct MemoryPrinterLog {
  std::deque<int> open_results;                          // one per open call; then 0
  std::deque<PrinterDevice::WriteResult> write_results;  // one per write call; then all taken
  std::deque<int> begin_results;                         // one per begin_report; then 0
  std::deque<int> end_results;                           // one per end_report; then 0
  bool whole_reports = false;
  bool sheets_of_paper = false;  // takes page breaks and PDF documents, as the print service
  std::vector<PrintJobSettings> reports;  // the settings of each begin_report
  bool failures_are_breaks = false;       // the device saw Ctrl+C while it waited
  PrinterDevice::BreakCheck break_check;  // what the channel gave it to ask
  std::string received;
  std::vector<std::string> calls;  // "begin", "end", or the bytes a write took
  int opens = 0;
  int closes = 0;
  int writes = 0;
};

class MemoryPrinter final : public PrinterDevice {
 public:
  explicit MemoryPrinter(MemoryPrinterLog& log) : log_(log) {}

  int open() override {
    ++log_.opens;
    return next_of(log_.open_results);
  }

  WriteResult write(std::string_view bytes) override {
    ++log_.writes;
    WriteResult result{bytes.size(), 0};
    if (!log_.write_results.empty()) {
      result = log_.write_results.front();
      log_.write_results.pop_front();
    }
    if (result.error != 0) return {0, result.error};
    result.written = std::min(result.written, bytes.size());
    log_.received += bytes.substr(0, result.written);
    log_.calls.emplace_back(bytes.substr(0, result.written));
    return result;
  }

  void close() noexcept override { ++log_.closes; }
  int begin_report(const PrintJobSettings& settings) override {
    log_.reports.push_back(settings);
    log_.calls.emplace_back("begin");
    return next_of(log_.begin_results);
  }
  int end_report() override {
    log_.calls.emplace_back("end");
    return next_of(log_.end_results);
  }
  bool takes_whole_reports() const override { return log_.whole_reports; }
  bool takes_page_breaks() const override { return log_.sheets_of_paper; }
  bool takes_format(DocumentFormat format) const override {
    return format == DocumentFormat::Text || log_.sheets_of_paper;
  }
  void set_break_check(const BreakCheck& check) override { log_.break_check = check; }
  Failure failure(int error, Step step) const override {
    Failure failure = PrinterDevice::failure(error, step);
    failure.is_break = log_.failures_are_breaks;
    return failure;
  }
  // A descriptor number the channel only hands on; no test device is behind it.
  int wait_fd() const override { return 7; }
  std::string name() const override { return "/dev/memory"; }

 private:
  static int next_of(std::deque<int>& results) {
    if (results.empty()) return 0;
    const int result = results.front();
    results.pop_front();
    return result;
  }

  MemoryPrinterLog& log_;
};

}  // namespace varn
