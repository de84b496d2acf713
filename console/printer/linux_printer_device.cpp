#include "console/printer/linux_printer_device.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace varn {

namespace {

enum class Kind { CharacterDevice, RegularFile };

// The kind the path names now, or the errno that says it is none we print to. A
// missing path counts as a file to be created when creating is allowed.
int kind_of(const std::string& path, bool create_file, Kind& kind) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT && create_file) {
      kind = Kind::RegularFile;
      return 0;
    }
    return error;
  }
  if (S_ISCHR(info.st_mode)) {
    kind = Kind::CharacterDevice;
    return 0;
  }
  if (S_ISREG(info.st_mode)) {
    kind = Kind::RegularFile;
    return 0;
  }
  return ENODEV;
}

}  // namespace

LinuxPrinterDevice::LinuxPrinterDevice(std::string path, bool create_file)
    : path_(std::move(path)), create_file_(create_file) {}

LinuxPrinterDevice::~LinuxPrinterDevice() { close(); }

std::unique_ptr<LinuxPrinterDevice> LinuxPrinterDevice::from_environment() {
  const char* named = std::getenv(std::string(printer_variable).c_str());
  if (named == nullptr || *named == '\0') {
    return std::make_unique<LinuxPrinterDevice>(std::string(default_printer_path), false);
  }
  return std::make_unique<LinuxPrinterDevice>(named, true);
}

int LinuxPrinterDevice::open() {
  if (fd_ >= 0) return 0;
  Kind kind = Kind::RegularFile;
  if (const int error = kind_of(path_, create_file_, kind); error != 0) return error;

  // O_NONBLOCK only for the open: a FIFO swapped in after the stat, or a serial line
  // waiting for carrier, must not hold the program; the writes block again below.
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  if (kind == Kind::RegularFile) flags |= O_APPEND | (create_file_ ? O_CREAT : 0);
  const int fd = ::open(path_.c_str(), flags, 0666);
  if (fd < 0) return errno;

  // The re-check: write only to the kind the open flags were chosen for (a file
  // opened without O_APPEND would be overwritten from its start).
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (kind == Kind::CharacterDevice ? !S_ISCHR(info.st_mode) : !S_ISREG(info.st_mode)) {
    error = ENODEV;
  } else {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

PrinterDevice::WriteResult LinuxPrinterDevice::write(std::string_view bytes) {
  const ssize_t taken = ::write(fd_, bytes.data(), bytes.size());
  if (taken < 0) return {0, errno};
  return {static_cast<std::size_t>(taken), 0};
}

void LinuxPrinterDevice::close() noexcept {
  if (fd_ < 0) return;
  // Not retried on EINTR: on Linux the descriptor is gone either way.
  ::close(fd_);
  fd_ = -1;
}

}  // namespace varn
