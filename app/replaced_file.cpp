#include "app/replaced_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace varn {

namespace {

// The mode a new file gets from open(2): 0666 less the umask.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

ReplacedFile::ReplacedFile(std::string path) : path_(std::move(path)) {
  const std::size_t slash = path_.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  // In the same directory, so that the rename stays on one file system.
  std::string name = directory + "." + base + ".XXXXXX";
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  temporary_ = pattern.data();
  // A replaced file keeps its mode; a new one gets what open(2) would give it.
  struct stat old {};
  const mode_t mode = stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : new_file_mode();
  if (fchmod(fd_, mode) != 0) error_ = errno;
}

ReplacedFile::~ReplacedFile() { discard(); }

void ReplacedFile::write(std::string_view text) {
  while (error_ == 0 && !text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

int ReplacedFile::commit() {
  if (error_ == 0 && fsync(fd_) != 0) error_ = errno;
  if (fd_ >= 0 && close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0) error_ = errno;
  if (error_ == 0) temporary_.clear();
  return error_;
}

void ReplacedFile::discard() noexcept {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace varn
