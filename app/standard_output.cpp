#include "app/standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/usage_message.hpp"

namespace varn {
namespace {

// 0 when every byte went out, or the errno of the write that failed.
int write_whole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

int write_answer(int out_fd, int err_fd, std::string_view out, std::string_view err, int status) {
  const int out_error = write_whole(out_fd, out);
  (void)write_whole(err_fd, err);  // nowhere left to report a failing standard error
  if (out_error == 0) return status;
  const std::string line =
      std::string(program_name) + ": standard output: " + std::strerror(out_error) + "\n";
  (void)write_whole(err_fd, line);
  return 1;
}

int write_answer(std::string_view out, std::string_view err, int status) {
  return write_answer(STDOUT_FILENO, STDERR_FILENO, out, err, status);
}

}  // namespace varn
