#include "console/screen/write_all.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace varn {

int write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, -1) >= 0) continue;
    }
    return errno;
  }
  return 0;
}

}  // namespace varn
