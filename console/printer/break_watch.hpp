#pragma once
// Ctrl+C while a call of the print service's library waits inside it, where the
// program cannot look at the keyboard: a thread of its own asks the break check
// every interval while a call is on, and on a break shuts the call's socket down,
// so that the call ends at once, and keeps it shut until the call returns (the
// library may connect again). Without a break check there is no thread.
//
// The check runs on that thread while the program's own thread is inside the
// library, never at the same time as the program's own use of the keyboard: end()
// returns only once the check is over. An exception the check throws ends the call
// as a break does, and end() raises it on the program's thread.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "console/printer/printer_device.hpp"

namespace varn {

class BreakWatch {
 public:
  static constexpr std::chrono::milliseconds default_interval{200};

  explicit BreakWatch(std::chrono::milliseconds interval = default_interval);
  BreakWatch(const BreakWatch&) = delete;
  BreakWatch& operator=(const BreakWatch&) = delete;
  ~BreakWatch();

  void set_check(PrinterDevice::BreakCheck check);

  // A call that waits on the socket fd begins; it ends with end(), which tells
  // whether Ctrl+C came meanwhile (the call's socket is then shut down).
  void begin(int fd);
  [[nodiscard]] bool end();

  // Whether the call on now has been broken, for the library's own wait callback.
  [[nodiscard]] bool broken() const;

 private:
  void watch();

  std::chrono::milliseconds interval_;
  PrinterDevice::BreakCheck check_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable checked_;
  std::thread thread_;
  int fd_ = -1;
  bool active_ = false;
  bool checking_ = false;
  bool broken_ = false;
  bool stop_ = false;
  std::exception_ptr check_failure_;
};

}  // namespace varn
