#pragma once
// Writing a whole text to a descriptor outside the printer channel.

#include <string_view>

namespace varn {

// All of it, or as much as the descriptor takes before it fails. EINTR is retried
// and a descriptor that would block is waited for. Returns 0, or the errno of the
// write that failed (EIO for one that wrote nothing); the caller decides whether
// that ends the run.
[[nodiscard]] int write_all(int fd, std::string_view bytes) noexcept;

}  // namespace varn
