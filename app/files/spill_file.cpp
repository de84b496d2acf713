#include "app/files/spill_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/files/unnamed_file.hpp"
#include "console/run_failure.hpp"
#include "console/screen/write_all.hpp"

namespace varn {

namespace {

constexpr std::size_t buffer_bytes = 64 * 1024;

// Reads exactly `size` bytes at `offset`: false at the end of the file.
bool read_at(int fd, std::uint64_t offset, char* data, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t got = pread(fd, data, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

SpillFile::SpillFile() : fd_(unnamed_file()) {
  if (fd_ < 0) fail(errno);
}

SpillFile::~SpillFile() {
  if (fd_ >= 0) close(fd_);
}

void SpillFile::fail(int error) const {
  throw std::move(RunFailure(RunFailure::Kind::Quiet, {}, CallSite::current())
                      .with_detail(std::string("temporary file: ") + std::strerror(error)));
}

void SpillFile::append(std::string_view record) {
  const auto length = static_cast<std::uint32_t>(record.size());
  char prefix[sizeof length];
  std::memcpy(prefix, &length, sizeof length);
  pending_.append(prefix, sizeof length);
  pending_.append(record);
  if (pending_.size() >= buffer_bytes) flush();
}

void SpillFile::flush() {
  if (pending_.empty()) return;
  if (const int error = write_all(fd_, pending_); error != 0) fail(error);
  size_ += pending_.size();
  pending_.clear();
}

void SpillFile::clear() {
  pending_.clear();
  size_ = 0;
  if (ftruncate(fd_, 0) != 0) fail(errno);
  if (lseek(fd_, 0, SEEK_SET) != 0) fail(errno);
}

bool SpillFile::read(std::uint64_t& offset, std::string& record) {
  flush();
  if (offset >= size_) return false;
  std::uint32_t length = 0;
  int error = 0;
  char prefix[sizeof length];
  if (!read_at(fd_, offset, prefix, sizeof prefix, error)) {
    if (error != 0) fail(error);
    return false;
  }
  std::memcpy(&length, prefix, sizeof length);
  record.resize(length);
  if (!read_at(fd_, offset + sizeof length, record.data(), length, error)) {
    if (error != 0) fail(error);
    return false;
  }
  offset += sizeof length + length;
  return true;
}

SpillMaker spill_files() {
  return [] { return std::make_unique<SpillFile>(); };
}

}  // namespace varn
