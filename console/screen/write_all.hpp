#pragma once
// Writing a whole text to a descriptor outside the printer channel.

#include <string_view>

namespace varn {

// All of it, or as much as the descriptor takes before it fails: a terminal or an
// output that has gone away must not stop the run here. EINTR is retried, and a
// descriptor that would block is waited for.
void write_all(int fd, std::string_view bytes) noexcept;

}  // namespace varn
