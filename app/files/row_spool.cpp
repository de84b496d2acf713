#include "app/files/row_spool.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/files/unnamed_file.hpp"
#include "calc/plan/plan_row_record.hpp"
#include "console/screen/write_all.hpp"

namespace varn {

namespace {

// Written and read at a time: few system calls per pass.
constexpr std::size_t block_bytes = 64 * 1024;

// Each record is its length, then its bytes.
using Length = std::uint32_t;
constexpr std::size_t length_bytes = sizeof(Length);

}  // namespace

RowSpool::RowSpool(bool chirp_fields, bool sources)
    : chirp_fields_(chirp_fields), sources_(sources), fd_(unnamed_file()) {
  if (fd_ < 0) error_ = errno;
}

RowSpool::~RowSpool() {
  if (fd_ >= 0) close(fd_);
}

void RowSpool::add(const PlanRow& row) {
  if (error_ != 0) return;
  // The record straight into the buffer, its length filled in after it.
  const std::size_t at = pending_.size();
  pending_.append(length_bytes, '\0');
  PlanRowCodec::encode(row, pending_, chirp_fields_, sources_);
  const auto length = static_cast<Length>(pending_.size() - at - length_bytes);
  std::memcpy(pending_.data() + at, &length, length_bytes);
  if (pending_.size() >= block_bytes) flush();
}

void RowSpool::flush() {
  if (error_ != 0 || pending_.empty()) return;
  if (const int error = write_all(fd_, pending_); error != 0) {
    error_ = error;
    pending_ = std::string();
    return;
  }
  size_ += pending_.size();
  pending_.clear();
}

RowSpool::Rows::Rows(RowSpool& spool) : spool_(spool) { spool_.flush(); }

bool RowSpool::Rows::fill(std::size_t wanted) {
  if (end_ - pos_ >= wanted) return true;
  std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  // A block at a time, or the one record when it is longer.
  if (buffer_.size() < std::max(block_bytes, wanted)) buffer_.resize(std::max(block_bytes, wanted));
  while (end_ < wanted && spool_.error_ == 0) {
    const ssize_t got = pread(spool_.fd_, buffer_.data() + end_, buffer_.size() - end_,
                              static_cast<off_t>(offset_));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) spool_.error_ = errno;
    if (got <= 0) break;
    end_ += static_cast<std::size_t>(got);
    offset_ += static_cast<std::uint64_t>(got);
  }
  return end_ >= wanted;
}

bool RowSpool::Rows::next(PlanRow& row) {
  if (spool_.error_ != 0 || (offset_ >= spool_.size_ && pos_ == end_)) return false;
  // Nearly every record is in the buffer already: the call to fill it only when not.
  const auto held = [&](std::size_t wanted) { return end_ - pos_ >= wanted || fill(wanted); };
  Length length = 0;
  const bool whole =
      held(length_bytes) &&
      (std::memcpy(&length, buffer_.data() + pos_, length_bytes), held(length_bytes + length));
  if (!whole) {
    // The file ends before what was written to it: cut short behind the spool's back.
    if (spool_.error_ == 0) spool_.error_ = EIO;
    return false;
  }
  PlanRowCodec::decode(std::string_view(buffer_).substr(pos_ + length_bytes, length), row);
  pos_ += length_bytes + length;
  return true;
}

bool SpoolingRows::next(PlanRow& row) {
  if (failed_ || !from_.next(row)) return false;
  if (spool_.error() == 0) {
    spool_.add(row);
    if (spool_.error() != 0 && required_) {
      failed_ = true;
      return false;
    }
  }
  return true;
}

int SpoolingRows::read_error() const noexcept {
  return failed_ ? spool_.error() : from_.read_error();
}

}  // namespace varn
