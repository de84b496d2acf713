/*
 * Stores records one after another in a temporary file and reads them back by offset. append
 * gathers length-prefixed records in pending_, flush moves them to the file and raises size_, and
 * read flushes, then fetches prefix and body through take, which refills the window when it lacks
 * the bytes. System errors throw through fail; a false from read means that no whole record is
 * left at the offset.
 */
#include "app/files/spill_file.hpp"

#include <unistd.h>

#include <algorithm>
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
    // pread leaves the descriptor's own position alone, so reads do not disturb where the next
    // write goes.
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
  window_bytes_ = 0;  // the bytes it held are gone
  if (ftruncate(fd_, 0) != 0) fail(errno);
  // Truncating does not move the file position; left where it was, the next write would put a gap
  // of zero bytes before its records.
  if (lseek(fd_, 0, SEEK_SET) != 0) fail(errno);
}

bool SpillFile::read(std::uint64_t& offset, std::string& record) {
  // Records still in pending_ are not counted in size_, so without this the newest ones would be
  // missed.
  flush();
  if (offset >= size_) return false;
  std::uint32_t length = 0;
  char prefix[sizeof length];
  if (!take(offset, prefix, sizeof prefix)) return false;
  std::memcpy(&length, prefix, sizeof length);
  record.resize(length);
  if (!take(offset + sizeof length, record.data(), length)) return false;
  // Moved only once the whole record is in: a 10-byte record at 0 takes 14 bytes with its prefix,
  // so the next starts at 14.
  offset += sizeof length + length;
  return true;
}

bool SpillFile::take(std::uint64_t offset, char* data, std::size_t size) {
  int error = 0;
  // With 65536 bytes held from 0, a prefix at 65534 would end at 65538, so the window is reloaded
  // from 65534.
  if (offset < window_at_ || offset + size > window_at_ + window_bytes_) {
    // A record wider than the window is read where it goes.
    if (size > buffer_bytes) {
      if (read_at(fd_, offset, data, size, error)) return true;
      if (error != 0) fail(error);
      return false;
    }
    window_.resize(buffer_bytes);
    window_at_ = offset;
    window_bytes_ = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_bytes, size_ - offset));
    if (!read_at(fd_, offset, window_.data(), window_bytes_, error)) {
      // The buffer may be partly overwritten by now, so it must not count as holding anything.
      window_bytes_ = 0;
      if (error != 0) fail(error);
      return false;
    }
    if (size > window_bytes_) return false;  // the file ends inside the record
  }
  std::memcpy(data, window_.data() + (offset - window_at_), size);
  return true;
}

SpillMaker spill_files() {
  return [] { return std::make_unique<SpillFile>(); };
}

}  // namespace varn
