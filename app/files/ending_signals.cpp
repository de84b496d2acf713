#include "app/files/ending_signals.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace varn {

namespace {

constexpr std::array ending_signals{SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The names the handler removes. A slot is filled while it is not armed, then armed;
// the handler reads only armed slots. A run has one temporary name at a time; a few
// slots leave room.
struct RemovedName {
  std::array<char, PATH_MAX> path{};
  volatile std::sig_atomic_t armed = 0;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by the handler
std::array<RemovedName, 4> removed_names;

struct SavedAction {
  int signal = 0;
  struct sigaction action {};
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the dispositions to give back
std::vector<SavedAction> saved_actions;

extern "C" void on_ending_signal(int signal_number) {
  for (RemovedName& name : removed_names) {
    if (name.armed != 0) unlink(name.path.data());
  }
  // The default action, once this handler returns and the signal is no longer held.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

sigset_t ending_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : ending_signals) sigaddset(&set, signal_number);
  return set;
}

// The ending signals held off for the life of the object.
class HeldSignals {
 public:
  HeldSignals() {
    const sigset_t set = ending_set();
    sigprocmask(SIG_BLOCK, &set, &before_);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_{};
};

}  // namespace

void take_ending_signals() {
  if (!saved_actions.empty()) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  SavedAction file_size{SIGXFSZ};
  sigaction(SIGXFSZ, &ignore, &file_size.action);
  saved_actions.push_back(file_size);

  struct sigaction handler {};
  handler.sa_handler = on_ending_signal;
  handler.sa_mask = ending_set();  // one handler at a time
  for (const int signal_number : ending_signals) {
    SavedAction saved{signal_number};
    sigaction(signal_number, nullptr, &saved.action);
    if (saved.action.sa_handler == SIG_IGN) continue;  // the caller's wish stands
    sigaction(signal_number, &handler, nullptr);
    saved_actions.push_back(saved);
  }
}

void give_back_ending_signals() {
  for (const SavedAction& saved : saved_actions) sigaction(saved.signal, &saved.action, nullptr);
  saved_actions.clear();
}

int SignalRemovedFile::create(const std::string& pattern) {
  remove();
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  if (text.size() > RemovedName{}.path.size()) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const HeldSignals held;
  const int fd = mkostemp(text.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  name_ = text.data();
  for (std::size_t i = 0; i < removed_names.size(); ++i) {
    RemovedName& slot = removed_names[i];
    if (slot.armed != 0) continue;
    std::memcpy(slot.path.data(), text.data(), text.size());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.armed = 1;
    slot_ = static_cast<int>(i);
    break;
  }
  return fd;
}

int SignalRemovedFile::rename_to(const std::string& target) noexcept {
  if (std::rename(name_.c_str(), target.c_str()) != 0) return errno;
  forget();
  return 0;
}

void SignalRemovedFile::remove() noexcept {
  if (name_.empty()) return;
  unlink(name_.c_str());
  forget();
}

void SignalRemovedFile::forget() noexcept {
  if (slot_ >= 0) removed_names[static_cast<std::size_t>(slot_)].armed = 0;
  slot_ = -1;
  name_.clear();
}

}  // namespace varn
