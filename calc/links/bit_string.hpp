#pragma once
// A fixed-width text of "1" and "0", the most significant digit first. It holds at
// most 32 digits in place (a board's widest field), so making one never allocates.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace varn {

namespace bit_string_detail {
// The eight digits of each byte, most significant first.
inline constexpr auto byte_digits = [] {
  std::array<std::array<char, 8>, 256> out{};
  for (std::size_t byte = 0; byte < out.size(); ++byte) {
    for (std::size_t i = 0; i < 8; ++i) out[byte][i] = (byte >> (7 - i)) & 1U ? '1' : '0';
  }
  return out;
}();
// The room of a text, "0" throughout.
inline constexpr auto zeros = [] {
  std::array<char, 32> out{};
  out.fill('0');
  return out;
}();
}  // namespace bit_string_detail

class BitString {
 public:
  static constexpr std::size_t capacity = 32;
  static_assert(bit_string_detail::zeros.size() == capacity);

  constexpr BitString() = default;
  // At most `capacity` digits of the text, copied in one go.
  constexpr explicit BitString(std::string_view digits) : size_(std::min(digits.size(), capacity)) {
    std::copy_n(digits.begin(), size_, digits_.begin());
  }

  // The `width` low bits of `value`, most significant first: 36001 in 16 digits is
  // 1000110010100001. Written a byte at a time, as a chart makes a few per channel.
  [[nodiscard]] static constexpr BitString of_low_bits(std::uint32_t value, std::size_t width) {
    BitString out;
    out.size_ = std::min(width, capacity);
    // The digits wanted at the top of 32, which the whole room then holds in order; the
    // four bytes written one after another, not in a loop the compiler keeps.
    const std::uint32_t top = out.size_ == 0 ? 0 : value << (capacity - out.size_);
    const auto put_byte = [&out, top](std::size_t byte) {
      const std::size_t shift = capacity - 8 * (byte + 1);
      std::copy_n(bit_string_detail::byte_digits[(top >> shift) & 0xFFU].begin(), 8,
                  out.digits_.begin() + static_cast<std::ptrdiff_t>(8 * byte));
    };
    static_assert(capacity == 32);
    put_byte(0);
    put_byte(1);
    put_byte(2);
    put_byte(3);
    return out;
  }

  constexpr void push_back(char digit) {
    if (size_ < capacity) digits_[size_++] = digit;
  }
  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  [[nodiscard]] constexpr char operator[](std::size_t i) const { return digits_[i]; }
  [[nodiscard]] constexpr std::string_view view() const { return {digits_.data(), size_}; }
  // Digits [first, first + count) as a new string, clipped to what is there.
  [[nodiscard]] constexpr BitString slice(std::size_t first, std::size_t count) const {
    return first < size_ ? BitString(view().substr(first, count)) : BitString();
  }

  // The room past the digits always holds "0" (every way of making one leaves it so):
  // two texts are then alike where their sizes and whole rooms are, the rooms compared
  // eight bytes at a time rather than through a call for their lengths.
  friend constexpr bool operator==(const BitString& a, const BitString& b) {
    if (a.size_ != b.size_) return false;
    if (std::is_constant_evaluated()) return a.digits_ == b.digits_;
    std::uint64_t difference = 0;
    for (std::size_t at = 0; at < capacity; at += sizeof difference) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a.digits_.data() + at, sizeof x);
      std::memcpy(&y, b.digits_.data() + at, sizeof y);
      difference |= x ^ y;
    }
    return difference == 0;
  }
  friend constexpr bool operator==(const BitString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, capacity> digits_ = bit_string_detail::zeros;
  std::size_t size_ = 0;
};

}  // namespace varn
