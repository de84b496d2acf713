/*
 * Runs the break check on a second thread for as long as a call is on. begin() hands over the
 * socket and wakes watch(), which sleeps one interval, runs the check and shuts the socket down on
 * a break. end() withdraws the socket and collects the result. The two threads share their state
 * under mutex_, which is released while waiting and while the check runs.
 */
#include "console/printer/break_watch.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <utility>

namespace varn {

BreakWatch::BreakWatch(std::chrono::milliseconds interval) : interval_(interval) {}

BreakWatch::~BreakWatch() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void BreakWatch::set_check(PrinterDevice::BreakCheck check) {
  const std::lock_guard lock(mutex_);
  check_ = std::move(check);
}

void BreakWatch::begin(int fd) {
  std::unique_lock lock(mutex_);
  if (!check_) return;
  if (!thread_.joinable()) {
    // Signals stay with the program's own thread, whose waits they must interrupt:
    // the new thread starts with them all blocked.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    thread_ = std::thread([this] { watch(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  fd_ = fd;
  active_ = true;
  broken_ = false;
  lock.unlock();
  wake_.notify_all();
}

bool BreakWatch::end() {
  std::unique_lock lock(mutex_);
  if (!active_) return false;
  active_ = false;
  wake_.notify_all();
  // After this wait watch() leaves fd_ alone until the next begin(), and an exception from the
  // check is already in check_failure_.
  checked_.wait(lock, [this] { return !checking_; });
  if (check_failure_) std::rethrow_exception(std::exchange(check_failure_, nullptr));
  return broken_;
}

bool BreakWatch::broken() const {
  const std::lock_guard lock(mutex_);
  return broken_;
}

void BreakWatch::watch() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (!active_) {
      wake_.wait(lock);
      continue;
    }
    if (wake_.wait_for(lock, interval_, [this] { return !active_ || stop_; })) continue;
    if (broken_) {
      ::shutdown(fd_, SHUT_RDWR);  // a socket the library opened again meanwhile
      continue;
    }
    checking_ = true;
    // The copy runs unlocked, so broken() and set_check() need not wait for a slow check.
    const PrinterDevice::BreakCheck check = check_;
    lock.unlock();
    bool is_break = false;
    std::exception_ptr failure;
    try {
      is_break = check();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    checking_ = false;
    if (failure) check_failure_ = failure;
    if (is_break || failure) {
      broken_ = true;
      // If end() came during the check, the call has already returned and its socket is left
      // alone, but end() still reports the break.
      if (active_) ::shutdown(fd_, SHUT_RDWR);
    }
    checked_.notify_all();
  }
}

}  // namespace varn
