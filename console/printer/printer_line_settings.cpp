#include "console/printer/printer_line_settings.hpp"

#include <array>
#include <atomic>
#include <cerrno>

namespace varn {

namespace {

// A run uses one printer; a few slots leave room for tests that open several.
struct Slot {
  std::atomic<int> fd{-1};  // published after saved is written: the handler reads fd first
  termios saved{};
};
std::array<Slot, 4> slots;

}  // namespace

int take_printer_line(int fd) noexcept {
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) return -1;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int expected = -1;
    Slot& slot = slots[i];
    if (slot.fd.load() != -1) continue;
    slot.saved = saved;
    if (!slot.fd.compare_exchange_strong(expected, fd)) continue;
    termios raw = saved;
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
      const int error = errno;
      slot.fd.store(-1);
      errno = error;
      return -1;
    }
    return static_cast<int>(i);
  }
  errno = EMFILE;
  return -1;
}

void give_back_printer_line(int slot) noexcept {
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return;
  Slot& taken = slots[static_cast<std::size_t>(slot)];
  const int fd = taken.fd.load();
  if (fd < 0) return;
  // TCSANOW: a printer that takes nothing must not hold the way out.
  ::tcsetattr(fd, TCSANOW, &taken.saved);
  taken.fd.store(-1);
}

void restore_printer_lines() noexcept {
  for (Slot& slot : slots) {
    const int fd = slot.fd.load();
    if (fd >= 0) ::tcsetattr(fd, TCSANOW, &slot.saved);
  }
}

}  // namespace varn
