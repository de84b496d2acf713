#pragma once
// Keys from an input descriptor. From a terminal: the bytes are decoded into key
// texts; a lone Esc is told from the start of a sequence by a short timeout. From
// redirected input: each byte the key of its code; CR, LF and CR LF each end an
// entry, and the LF of a CR LF pair is skipped. A regular file is read in blocks
// and put_back_unread() returns its offset to the first byte not used, so that
// whoever shares the file reads on from there; a pipe is read one byte at a time,
// never further than used. Waiting blocks in poll(2) or read(2); nothing spins.

#include <chrono>
#include <optional>
#include <string>

#include "console/keyboard/key_decoder.hpp"
#include "console/keyboard/key_text.hpp"

namespace varn {

class Keyboard {
 public:
  // How long the bytes of one key may lie apart: an Esc with nothing behind it for
  // this long is the Esc key. Long enough for a sequence split over a slow link.
  static constexpr std::chrono::milliseconds escape_timeout{60};

  struct Event {
    enum class Kind { Key, NoKey, EndOfInput, Woken };
    Kind kind = Kind::NoKey;
    KeyText key;
  };

  // decoder present: fd is a terminal whose bytes are decoded; absent: fd is
  // redirected input read byte by byte. wake_fd (-1: none) ends a wait with Woken
  // when it becomes readable (the resize self-pipe); the caller drains it.
  Keyboard(int fd, std::optional<KeyDecoder> decoder, int wake_fd = -1);
  ~Keyboard() { put_back_unread(); }
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  Keyboard(Keyboard&&) = delete;
  Keyboard& operator=(Keyboard&&) = delete;

  // The next key if one is there; never waits (a partial sequence younger than the
  // Esc timeout counts as no key yet).
  [[nodiscard]] Event poll();
  // Blocks until a key, the end of input, or a wake-up. for_entry: redirected LF
  // is Enter, as it ends the entry.
  [[nodiscard]] Event wait(bool for_entry);
  // Drops every key typed so far, in our buffer and the terminal's.
  void discard_typeahead();
  // From a terminal: blocks until bytes come, which are kept, undecoded, for later
  // keys (NoKey), or a wake-up (Woken), or the end (EndOfInput).
  [[nodiscard]] Event queue_input();
  // No byte is there to be taken: a wait would block.
  [[nodiscard]] bool would_block() const;
  // A Ctrl+C lies among the bytes kept from the terminal.
  [[nodiscard]] bool break_queued() const;
  // A regular file read ahead: its offset back to the first byte not used.
  void put_back_unread();

  void set_wake_fd(int wake_fd) { wake_fd_ = wake_fd; }

 private:
  using Clock = std::chrono::steady_clock;
  enum class Input { Read, Nothing, End, Woken };

  // Terminal side.
  [[nodiscard]] std::optional<KeyText> decode_pending();
  [[nodiscard]] Input fill(int timeout_ms);
  [[nodiscard]] int escape_wait_ms() const;

  // Redirected side.
  [[nodiscard]] Event next_byte_key(bool for_entry);
  [[nodiscard]] int read_byte();
  // The byte read_byte() gave last, given back (only from a file's block).
  void unread_byte() { --block_at_; }

  int fd_;
  std::optional<KeyDecoder> decoder_;
  int wake_fd_;
  std::string pending_;                             // bytes read, not yet a key
  std::optional<Clock::time_point> partial_since_;  // when pending_ became a partial key
  bool end_ = false;
  bool skip_line_feed_ = false;  // a CR was taken; an LF right after it belongs to it
  bool seekable_ = false;        // a regular file: read in blocks, the rest put back
  std::string block_;            // a regular file's bytes read ahead
  std::size_t block_at_ = 0;     // the first of them not used
};

}  // namespace varn
