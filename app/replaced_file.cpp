#include "app/replaced_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/files/unnamed_file.hpp"

namespace varn {

namespace {

// The mode a new file gets from open(2): 0666 less the umask.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Where a name leads once its symbolic links are followed, as the kernel follows them.
struct Resolved {
  std::string target;
  bool through_proc = false;  // a link of /proc's own (/dev/stdout): not a name to rename over
  int error = 0;
};

Resolved follow_links(const std::string& path) {
  Resolved resolved{path};
  // The kernel's own limit on links followed in one lookup.
  constexpr int most_links = 40;
  for (int followed = 0; followed <= most_links; ++followed) {
    struct stat link {};
    if (lstat(resolved.target.c_str(), &link) != 0) {
      // A missing name (a dangling link's target included) is created; anything else
      // is the failure.
      if (errno != ENOENT) resolved.error = errno;
      return resolved;
    }
    if (!S_ISLNK(link.st_mode)) return resolved;
    if (resolved.target.starts_with("/proc/")) {
      resolved.through_proc = true;
      return resolved;
    }
    std::vector<char> text(static_cast<std::size_t>(link.st_size) + PATH_MAX + 1);
    const ssize_t length = readlink(resolved.target.c_str(), text.data(), text.size() - 1);
    if (length < 0) {
      resolved.error = errno;
      return resolved;
    }
    std::string next(text.data(), static_cast<std::size_t>(length));
    resolved.target = next.starts_with('/') ? next : directory_of(resolved.target) + next;
  }
  resolved.error = ELOOP;
  return resolved;
}

// A socket is not opened but connected to.
int connect_socket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the sockets interface
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int write_fully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

ReplacedFile::ReplacedFile(std::string path) : path_(std::move(path)) {
  const Resolved resolved = follow_links(path_);
  if (resolved.error != 0) {
    error_ = resolved.error;
    return;
  }
  target_ = resolved.target;
  struct stat existing {};
  if (resolved.through_proc) {
    target_ = path_;  // opened by the name given, which the kernel follows to the open file
    in_place_ = true;
  } else if (stat(target_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      error_ = EISDIR;
      return;
    }
    // Only a regular file of one name may be replaced; any other is written into.
    in_place_ = !S_ISREG(existing.st_mode) || existing.st_nlink > 1;
  }
  if (in_place_) {
    prepare_in_place();
  } else {
    prepare_replacement(target_);
  }
}

void ReplacedFile::prepare_replacement(const std::string& target) {
  const std::string directory = directory_of(target);
  std::string base = target.substr(directory.size());
  // ".NAME.XXXXXX" adds 8 bytes to the name; a name near the limit is shortened.
  constexpr std::size_t longest_name = NAME_MAX;
  constexpr std::size_t added = 8;
  if (base.size() + added > longest_name) base.resize(longest_name - added);
  // In the same directory, so that the rename stays on one file system.
  fd_ = temporary_.create(directory + "." + base + ".XXXXXX");
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  // A replaced file keeps its mode and, where the system allows, its owner; a new one
  // gets what open(2) would give it.
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) {
    if (fchmod(fd_, old.st_mode & 07777) != 0) error_ = errno;
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      (void)fchown(fd_, old.st_uid, old.st_gid);  // only root may give a file away
    }
  } else if (fchmod(fd_, new_file_mode()) != 0) {
    error_ = errno;
  }
}

void ReplacedFile::prepare_in_place() {
  fd_ = unnamed_file();
  if (fd_ < 0) error_ = errno;
}

ReplacedFile::~ReplacedFile() { discard(); }

void ReplacedFile::write(std::string_view text) {
  if (error_ == 0) error_ = write_fully(fd_, text.data(), text.size());
}

int ReplacedFile::commit() {
  if (error_ != 0) return error_;
  if (in_place_) {
    error_ = write_in_place();
    discard();
    return error_;
  }
  if (fsync(fd_) != 0) error_ = errno;
  if (close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0) error_ = temporary_.rename_to(target_);
  return error_;
}

int ReplacedFile::write_in_place() {
  int out = open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (out < 0 && errno == ENXIO) out = connect_socket(target_);
  if (out < 0) return errno;
  int error = lseek(fd_, 0, SEEK_SET) == 0 ? 0 : errno;
  constexpr std::size_t block_bytes = 1 << 16;
  std::vector<char> block(block_bytes);
  while (error == 0) {
    const ssize_t got = read(fd_, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    error = write_fully(out, block.data(), static_cast<std::size_t>(got));
  }
  struct stat written {};
  if (error == 0 && fstat(out, &written) == 0 && S_ISREG(written.st_mode) && fsync(out) != 0) {
    error = errno;
  }
  if (close(out) != 0 && error == 0) error = errno;
  return error;
}

void ReplacedFile::discard() noexcept {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  temporary_.remove();
}

bool names_open_file(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return stat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

}  // namespace varn
