#pragma once
// A fixed-width text of "1" and "0", the most significant digit first. It holds at
// most 32 digits in place (a board's widest field), so making one never allocates.

#include <array>
#include <cstddef>
#include <string_view>

namespace varn {

class BitString {
 public:
  static constexpr std::size_t capacity = 32;

  constexpr BitString() = default;
  constexpr explicit BitString(std::string_view digits) {
    for (char c : digits) push_back(c);
  }

  constexpr void push_back(char digit) {
    if (size_ < capacity) digits_[size_++] = digit;
  }
  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  [[nodiscard]] constexpr char operator[](std::size_t i) const { return digits_[i]; }
  [[nodiscard]] constexpr std::string_view view() const { return {digits_.data(), size_}; }
  // Digits [first, first + count) as a new string, clipped to what is there.
  [[nodiscard]] constexpr BitString slice(std::size_t first, std::size_t count) const {
    BitString out;
    for (std::size_t i = first; i < first + count && i < size_; ++i) out.push_back(digits_[i]);
    return out;
  }

  friend constexpr bool operator==(const BitString& a, const BitString& b) {
    return a.view() == b.view();
  }
  friend constexpr bool operator==(const BitString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, capacity> digits_{};
  std::size_t size_ = 0;
};

}  // namespace varn
