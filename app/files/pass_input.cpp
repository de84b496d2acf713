/*
 * Opens an input once and wraps its descriptor in a new stdio stream for a pass, closing the
 * stream of the pass before. The constructor settles whether the input can be rewound and records
 * a failure instead of throwing, so open_error is to be looked at before next_pass.
 */
#include "app/files/pass_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace varn {

namespace {

// Large enough that a pass costs few system calls.
constexpr std::size_t stream_buffer_bytes = 1 << 16;

// A pass reads the input's own descriptor, which closing the pass leaves open (and
// standard input stays what a reader waits on).
ssize_t read_input(void* cookie, char* buffer, std::size_t size) {
  const int fd = *static_cast<const int*>(cookie);
  ssize_t got = 0;
  do {
    got = read(fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

PassInput::PassInput(const std::string& path) {
  if (path == "-") {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
      open_error_ = errno;
      return;
    }
    owned_ = true;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    open_error_ = errno;
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    open_error_ = EISDIR;
    return;
  }
  if (S_ISREG(info.st_mode)) {
    // The current offset, not zero: standard input already read up to byte 100 starts each pass at
    // byte 100.
    start_ = lseek(fd_, 0, SEEK_CUR);
    reread_ = start_ >= 0;
  }
  if (!reread_) start_ = 0;
}

PassInput::~PassInput() {
  // The stream goes first, as it still uses buffer_ and the descriptor.
  close_pass();
  if (owned_ && fd_ >= 0) close(fd_);
}

void PassInput::close_pass() noexcept {
  if (pass_ != nullptr) std::fclose(pass_);
  pass_ = nullptr;
}

std::FILE* PassInput::next_pass() {
  close_pass();
  ++passes_;
  if (!reread_ && passes_ > 1) {
    errno = ESPIPE;
    return nullptr;
  }
  if (reread_ && lseek(fd_, start_, SEEK_SET) < 0) return nullptr;
  const cookie_io_functions_t functions{read_input, nullptr, nullptr, nullptr};
  pass_ = fopencookie(&fd_, "r", functions);
  if (pass_ == nullptr) return nullptr;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(stream_buffer_bytes);
  (void)std::setvbuf(pass_, buffer_.get(), _IOFBF, stream_buffer_bytes);
  return pass_;
}

}  // namespace varn
