#pragma once
// The names of a side's open links, in order ("N9", "N5", ..., "A0"), held in place: a
// side has two fields of at most a BitString's digits each, so a list never allocates.
// A plan makes four such lists for every channel. It is a contiguous range, read as a
// std::span<const std::string_view> wherever names are taken.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc/links/bit_string.hpp"

namespace varn {

class LinkNameList {
 public:
  static constexpr std::size_t capacity = 2 * BitString::capacity;
  using value_type = std::string_view;
  using iterator = const std::string_view*;
  using const_iterator = const std::string_view*;

  LinkNameList() = default;
  // A copy takes the names there are, not the whole room.
  LinkNameList(const LinkNameList& other) : size_(other.size_) {
    std::copy_n(other.names_.begin(), size_, names_.begin());
  }
  LinkNameList& operator=(const LinkNameList& other) {
    if (this != &other) {
      size_ = other.size_;
      std::copy_n(other.names_.begin(), size_, names_.begin());
    }
    return *this;
  }
  // Views have nothing to move: a move is the copy.
  LinkNameList(LinkNameList&& other) noexcept : size_(other.size_) {
    std::copy_n(other.names_.begin(), size_, names_.begin());
  }
  LinkNameList& operator=(LinkNameList&& other) noexcept { return *this = std::as_const(other); }
  ~LinkNameList() = default;

  // The names stay views: the names they point into outlive the list.
  void push_back(std::string_view name) {
    if (size_ < capacity) names_[size_++] = name;
  }

  // The names of the one bits of `count`, the highest first, in place of the names there
  // were, in this list and in each of `also` (a side's screen and report lists, where they
  // are the same); `names_by_bit[k]` names bit k, and bits from Width up name none.
  // Counted first, then written from the lowest one bit up into the last places, so that
  // the only branch that depends on the digits is the loop's last (a branch on every digit
  // is mispredicted about every other time). Width names always fit: no room to check.
  template <std::size_t Width, class... Also>
  void set_names_of_ones(std::uint32_t count,
                         const std::array<std::string_view, Width>& names_by_bit, Also&... also) {
    static_assert(Width < 32);  // the mask of the field's bits fits a count
    static_assert(Width <= capacity);
    static_assert((std::is_same_v<Also, LinkNameList> && ...));
    const std::uint32_t ones = count & ((std::uint32_t{1} << Width) - 1);
    std::size_t at = count_ones(ones);
    size_ = at;
    ((also.size_ = at), ...);
    for (std::uint32_t rest = ones; rest != 0; rest &= rest - 1) {
      const std::string_view name = names_by_bit[static_cast<std::size_t>(std::countr_zero(rest))];
      names_[--at] = name;
      ((also.names_[at] = name), ...);
    }
  }

  void clear() { size_ = 0; }

  // The one bits of a count, added in parallel: std::popcount is a call of the support
  // library on machines without an instruction for it, as the program is built for.
  [[nodiscard]] static constexpr std::size_t count_ones(std::uint32_t bits) {
    bits -= (bits >> 1) & 0x55555555U;                          // each pair's count
    bits = (bits & 0x33333333U) + ((bits >> 2) & 0x33333333U);  // each nibble's
    bits = (bits + (bits >> 4)) & 0x0F0F0F0FU;                  // each byte's
    return (bits * 0x01010101U) >> 24;  // the four bytes' sum, in the top byte
  }

  [[nodiscard]] const std::string_view* begin() const { return names_.data(); }
  [[nodiscard]] const std::string_view* end() const { return names_.data() + size_; }
  [[nodiscard]] const std::string_view* data() const { return names_.data(); }
  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] std::string_view operator[](std::size_t i) const { return names_[i]; }

  friend bool operator==(const LinkNameList& a, const LinkNameList& b) {
    return std::ranges::equal(a, b);
  }
  friend bool operator==(const LinkNameList& a, const std::vector<std::string_view>& b) {
    return std::ranges::equal(a, b);
  }

 private:
  std::array<std::string_view, capacity> names_;
  std::size_t size_ = 0;
};

}  // namespace varn
