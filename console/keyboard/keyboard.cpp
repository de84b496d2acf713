#include "console/keyboard/keyboard.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace varn {

Keyboard::Keyboard(int fd, std::optional<KeyDecoder> decoder, int wake_fd)
    : fd_(fd), decoder_(std::move(decoder)), wake_fd_(wake_fd) {
  struct stat info {};
  seekable_ = !decoder_ && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
}

Keyboard::Event Keyboard::poll() {
  if (!decoder_) {
    for (;;) {
      if (end_) return {Event::Kind::EndOfInput, {}};
      pollfd p{fd_, POLLIN, 0};
      if (block_at_ >= block_.size() && ::poll(&p, 1, 0) <= 0) return {Event::Kind::NoKey, {}};
      Event e = next_byte_key(false);
      if (e.kind != Event::Kind::NoKey) return e;
    }
  }
  if (auto key = decode_pending()) return {Event::Kind::Key, std::move(*key)};
  if (!end_ && fill(0) == Input::End) end_ = true;
  if (auto key = decode_pending()) return {Event::Kind::Key, std::move(*key)};
  if (end_ && pending_.empty()) return {Event::Kind::EndOfInput, {}};
  return {Event::Kind::NoKey, {}};
}

Keyboard::Event Keyboard::wait(bool for_entry) {
  if (!decoder_) {
    for (;;) {
      if (end_) return {Event::Kind::EndOfInput, {}};
      Event e = next_byte_key(for_entry);
      if (e.kind != Event::Kind::NoKey) return e;
    }
  }
  for (;;) {
    if (auto key = decode_pending()) return {Event::Kind::Key, std::move(*key)};
    if (end_) {
      if (pending_.empty()) return {Event::Kind::EndOfInput, {}};
      continue;  // the rest of a partial key decodes as it stands
    }
    // Nothing pending: block until a byte comes. A partial key: wait at most for
    // the rest of the Esc timeout.
    switch (fill(pending_.empty() ? -1 : escape_wait_ms())) {
      case Input::End:
        end_ = true;
        break;
      case Input::Woken:
        return {Event::Kind::Woken, {}};
      case Input::Read:
      case Input::Nothing:
        break;
    }
  }
}

void Keyboard::discard_typeahead() {
  if (!decoder_) return;  // redirected input holds no type-ahead, only what comes next
  pending_.clear();
  partial_since_.reset();
  tcflush(fd_, TCIFLUSH);
  while (!end_) {
    const Input got = fill(0);
    if (got == Input::End) end_ = true;
    if (got != Input::Read) break;
    pending_.clear();
  }
}

Keyboard::Event Keyboard::queue_input() {
  if (!decoder_ || end_) return {end_ ? Event::Kind::EndOfInput : Event::Kind::NoKey, {}};
  switch (fill(-1)) {
    case Input::End:
      end_ = true;
      return {Event::Kind::EndOfInput, {}};
    case Input::Woken:
      return {Event::Kind::Woken, {}};
    case Input::Read:
    case Input::Nothing:
      break;
  }
  return {Event::Kind::NoKey, {}};
}

bool Keyboard::would_block() const {
  if (end_ || block_at_ < block_.size() || !pending_.empty()) return false;
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

bool Keyboard::break_queued() const {
  return decoder_ && pending_.find(ctrl_c_key) != std::string::npos;
}

void Keyboard::put_back_unread() {
  if (block_at_ < block_.size())
    lseek(fd_, -static_cast<off_t>(block_.size() - block_at_), SEEK_CUR);
  block_.clear();
  block_at_ = 0;
}

// ---- Terminal --------------------------------------------------------------------

std::optional<KeyText> Keyboard::decode_pending() {
  while (!pending_.empty()) {
    bool timed_out = partial_since_.has_value() && Clock::now() - *partial_since_ >= escape_timeout;
    // Bytes that came in late but are already here still belong to the key.
    if (timed_out && !end_) {
      const Input late = fill(0);
      if (late == Input::End) end_ = true;
      if (late == Input::Read) continue;
    }
    const KeyDecoder::Decoded d = decoder_->decode(pending_, !timed_out && !end_);
    if (d.status == KeyDecoder::Decoded::Status::NeedMore) {
      if (!partial_since_) partial_since_ = Clock::now();
      return std::nullopt;
    }
    pending_.erase(0, d.consumed > 0 ? d.consumed : 1);
    partial_since_.reset();
    if (d.status == KeyDecoder::Decoded::Status::Key) return d.key;
  }
  partial_since_.reset();
  return std::nullopt;
}

int Keyboard::escape_wait_ms() const {
  if (!partial_since_) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(escape_timeout -
                                                                 (Clock::now() - *partial_since_));
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

Keyboard::Input Keyboard::fill(int timeout_ms) {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  const int ready = ::poll(fds, wake_fd_ >= 0 ? 2 : 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? Input::Nothing : Input::End;
  if (ready == 0) return Input::Nothing;
  // Keys before the wake-up: the owner redraws on its next write anyway.
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    char buffer[256];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
      return Input::Read;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Input::Nothing;
    return Input::End;  // end of file, or the terminal hung up (EIO)
  }
  if ((fds[0].revents & POLLNVAL) != 0) return Input::End;
  return Input::Woken;
}

// ---- Redirected input --------------------------------------------------------------

int Keyboard::read_byte() {
  if (block_at_ < block_.size()) return static_cast<unsigned char>(block_[block_at_++]);
  for (;;) {
    if (seekable_) {
      // A file never makes a read wait; what is read ahead goes back at the end.
      block_.resize(BUFSIZ);
      block_at_ = 0;
      const ssize_t n = ::read(fd_, block_.data(), block_.size());
      block_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      if (n > 0) return static_cast<unsigned char>(block_[block_at_++]);
      if (n == 0) return -1;
    } else {
      unsigned char byte = 0;
      const ssize_t n = ::read(fd_, &byte, 1);
      if (n == 1) return byte;
      if (n >= 0) return -1;
    }
    if (errno != EINTR) return -1;
  }
}

// NoKey: the byte was no key (the LF of a CR LF pair, or a NUL); read on.
Keyboard::Event Keyboard::next_byte_key(bool for_entry) {
  const int byte = read_byte();
  if (byte < 0) {
    end_ = true;
    return {Event::Kind::EndOfInput, {}};
  }
  if (skip_line_feed_) {
    skip_line_feed_ = false;
    if (byte == line_feed_char) return {Event::Kind::NoKey, {}};
  }
  if (byte == 0) return {Event::Kind::NoKey, {}};  // no key has code 0 on its own
  if (byte == enter_char) {
    // A file can be looked at one byte ahead and put back; a pipe cannot without
    // waiting for the writer, so there the LF is skipped when it comes.
    if (seekable_) {
      const int next = read_byte();
      if (next >= 0 && next != line_feed_char) unread_byte();
    } else {
      skip_line_feed_ = true;
    }
    return {Event::Kind::Key, KeyText(enter_key)};
  }
  if (byte == line_feed_char && for_entry) return {Event::Kind::Key, KeyText(enter_key)};
  return {Event::Kind::Key, KeyText(1, static_cast<char>(byte))};
}

}  // namespace varn
