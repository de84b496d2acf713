#pragma once
// Short pieces of a text (keys, commas, whole numbers, link digits) gathered in a
// buffer of their own and appended to the text together: a row's run of pieces is one
// append, where an append of each would check the text's room and set its length for a
// piece of a few bytes. A piece that is written into the text itself (a decimal, a list
// of names) takes text(), which hands the gathered pieces on first; pieces added after
// it follow it there at the next text() or when the pieces go.
// Example: TextPieces pieces(out); pieces.add(",\"n\":"); pieces.add_integer(556);
// then out ends in ,"n":556 once the pieces are handed on or gone.

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace varn {

class TextPieces {
 public:
  // The buffer is left unset: each byte of it is written before it is read.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
  explicit TextPieces(std::string& out) : out_(out) {}
  TextPieces(const TextPieces&) = delete;
  TextPieces& operator=(const TextPieces&) = delete;
  ~TextPieces() { hand_on(); }

  void add(char c) {
    if (at_ == buffer_.data() + buffer_.size()) hand_on();
    *at_++ = c;
  }
  void add(std::string_view piece) {
    if (piece.size() > room()) {
      hand_on();
      if (piece.size() > buffer_.size()) {
        out_ += piece;
        return;
      }
    }
    std::memcpy(at_, piece.data(), piece.size());
    at_ += piece.size();
  }
  // A whole number's digits, as std::to_string writes them.
  void add_integer(std::int64_t value) {
    if (room() < longest_integer) hand_on();
    at_ = std::to_chars(at_, buffer_.data() + buffer_.size(), value).ptr;
  }

  // The text with every piece so far in it, for a piece written into it.
  [[nodiscard]] std::string& text() {
    hand_on();
    return out_;
  }

 private:
  static constexpr std::size_t longest_integer = 20;  // "-9223372036854775808"

  [[nodiscard]] std::size_t room() const {
    return static_cast<std::size_t>(buffer_.data() + buffer_.size() - at_);
  }
  void hand_on() {
    out_.append(buffer_.data(), at_);
    at_ = buffer_.data();
  }

  std::string& out_;
  std::array<char, 256> buffer_;
  char* at_ = buffer_.data();
};

}  // namespace varn
