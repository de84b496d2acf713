#include "console/printer/linux_printer_device.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "console/printer/printer_line_settings.hpp"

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

int LinuxPrinterDevice::open() {
  if (fd_ >= 0) return 0;
  not_a_printer_ = false;
  Kind kind = Kind::RegularFile;
  if (const int error = kind_of(path_, create_file_, kind); error != 0) {
    not_a_printer_ = error == ENODEV;
    return error;
  }

  // Non-blocking for good: a FIFO swapped in after the stat, or a serial line waiting
  // for carrier, must not hold the program in open(), and a printer that takes
  // nothing must not hold it in write(); the channel waits with poll(2) instead.
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  if (kind == Kind::RegularFile) flags |= O_APPEND | (create_file_ ? O_CREAT : 0);
  const int fd = ::open(path_.c_str(), flags, 0666);
  if (fd < 0) return errno;

  // The re-check: write only to the kind the open flags were chosen for (a file
  // opened without O_APPEND would be overwritten from its start).
  struct stat info {};
  int error = 0;
  int slot = -1;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (kind == Kind::CharacterDevice ? !S_ISCHR(info.st_mode) : !S_ISREG(info.st_mode)) {
    error = ENODEV;
    not_a_printer_ = true;
  } else if (kind == Kind::CharacterDevice && ::isatty(fd) == 1) {
    // A terminal's output processing would turn every CR LF into CR CR LF.
    slot = take_printer_line(fd);
    if (slot < 0) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  fd_ = fd;
  regular_file_ = kind == Kind::RegularFile;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  line_slot_ = slot;
  return 0;
}

int LinuxPrinterDevice::begin_report(const PrintJobSettings& /*settings*/) {
  if (fd_ < 0 || !regular_file_) return 0;
  struct stat named {};
  if (::stat(path_.c_str(), &named) != 0 || named.st_dev != device_ || named.st_ino != inode_) {
    // Deleted, or another file in its place: the report would vanish with the old one.
    close();
    if (const int error = open(); error != 0) return error;
  }
  // A report too long for one write goes in several: the lock keeps another run's
  // report from landing between them.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int LinuxPrinterDevice::end_report() {
  if (fd_ >= 0 && regular_file_) (void)::flock(fd_, LOCK_UN);
  return 0;
}

PrinterDevice::WriteResult LinuxPrinterDevice::write(std::string_view bytes) {
  const ssize_t taken = ::write(fd_, bytes.data(), bytes.size());
  if (taken < 0) return {0, errno};
  return {static_cast<std::size_t>(taken), 0};
}

void LinuxPrinterDevice::close() noexcept {
  if (fd_ < 0) return;
  give_back_printer_line(line_slot_);
  line_slot_ = -1;
  // Not retried on EINTR: on Linux the descriptor is gone either way.
  ::close(fd_);
  fd_ = -1;
}

PrinterDevice::Failure LinuxPrinterDevice::failure(int error, Step step) const {
  Failure failure = PrinterDevice::failure(error, step);
  if (step == Step::Open && not_a_printer_)
    failure.reason = "neither a character device nor a regular file";
  return failure;
}

}  // namespace varn
