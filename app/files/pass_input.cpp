#include "app/files/pass_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/files/unnamed_file.hpp"
#include "console/screen/write_all.hpp"

namespace varn {

namespace {

// Large enough that a pass costs few system calls.
constexpr std::size_t stream_buffer_bytes = 1 << 16;

std::FILE* buffered(std::FILE* stream) {
  if (stream != nullptr) (void)std::setvbuf(stream, nullptr, _IOFBF, stream_buffer_bytes);
  return stream;
}

}  // namespace

struct PassInput::Copy {
  int from = -1;
  int to = -1;  // the unnamed temporary file
  int error = 0;
  ~Copy() {
    if (to >= 0) close(to);
  }
};

namespace {

// The first pass's reads: what the input gives, written to the copy before it is
// handed on, so that the copy holds exactly what the pass has read.
ssize_t read_and_copy(void* cookie, char* buffer, std::size_t size) {
  auto* copy = static_cast<PassInput::Copy*>(cookie);
  ssize_t got = 0;
  do {
    got = read(copy->from, buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return got;
  if (const int error = write_all(copy->to, {buffer, static_cast<std::size_t>(got)}); error != 0) {
    copy->error = error;
    errno = error;
    return -1;
  }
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
    start_ = lseek(fd_, 0, SEEK_CUR);
    reread_ = start_ >= 0;
  }
  if (!reread_) start_ = 0;
}

PassInput::~PassInput() {
  close_pass();
  if (owned_ && fd_ >= 0) close(fd_);
}

void PassInput::close_pass() noexcept {
  if (pass_ != nullptr) std::fclose(pass_);
  pass_ = nullptr;
}

int PassInput::copy_error() const noexcept { return copy_ ? copy_->error : 0; }

std::FILE* PassInput::next_pass() {
  close_pass();
  ++passes_;
  if (!reread_ && passes_ == 1) {
    copy_ = std::make_unique<Copy>();
    copy_->from = fd_;
    copy_->to = unnamed_file();
    if (copy_->to < 0) {
      copy_->error = errno;  // the copy failed before the first byte
      return nullptr;
    }
    const cookie_io_functions_t functions{read_and_copy, nullptr, nullptr, nullptr};
    pass_ = buffered(fopencookie(copy_.get(), "r", functions));
    return pass_;
  }
  const int from = reread_ ? fd_ : copy_->to;
  if (lseek(from, start_, SEEK_SET) < 0) return nullptr;
  const int own = fcntl(from, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  pass_ = buffered(fdopen(own, "r"));
  if (pass_ == nullptr) {
    const int error = errno;
    close(own);
    errno = error;
  }
  return pass_;
}

}  // namespace varn
