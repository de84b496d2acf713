#pragma once
// Whether a text is printable ASCII (0x20 to 0x7E), which a writer copies as it is: a
// cell's text, a JSON string without escapes. Nearly every name and warning is, so the
// check takes eight bytes at a time, each test a few operations on the word that set
// the high bit of a byte it finds (or of a byte above it: only whether any is found
// counts), and the last bytes one by one.
// Example: is_printable_text("Rptr 4, north") is true; "Tür" and "a\tb" are not.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace varn {

namespace printable_detail {

// `byte` in each of a word's eight bytes.
constexpr std::uint64_t bytes_of(std::uint8_t byte) { return 0x0101010101010101ULL * byte; }
constexpr std::uint64_t high_bits = bytes_of(0x80);

// A byte below `limit` (at most 0x80) borrows from its high bit when `limit` is taken
// away, and had no high bit of its own; a byte at or above it borrows nothing.
constexpr std::uint64_t bytes_below(std::uint64_t word, std::uint8_t limit) {
  return (word - bytes_of(limit)) & ~word & high_bits;
}
// A byte of 0x7F gains its high bit when 1 is added; one above has it already.
constexpr std::uint64_t bytes_above_tilde(std::uint64_t word) {
  return ((word + bytes_of(1)) | word) & high_bits;
}
constexpr std::uint64_t bytes_equal(std::uint64_t word, char c) {
  return bytes_below(word ^ bytes_of(static_cast<std::uint8_t>(c)), 1);
}

constexpr bool is_printable_byte(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code < 0x7F;
}

// Whether the text is printable ASCII without a byte of `excluded` (none, or the
// characters given): words, then the last bytes. Inlined, for the many short cells.
template <class... Excluded>
[[gnu::always_inline]] inline bool is_printable_without(std::string_view text,
                                                        Excluded... excluded) {
  const char* at = text.data();
  const char* const end = at + text.size();
  for (; end - at >= 8; at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    const std::uint64_t found = bytes_below(word, 0x20) | bytes_above_tilde(word);
    if ((found | ... | bytes_equal(word, excluded)) != 0) return false;
  }
  for (; at != end; ++at) {
    if (!is_printable_byte(*at) || ((*at == excluded) || ...)) return false;
  }
  return true;
}

}  // namespace printable_detail

// Whether the text holds a byte of `wanted`: a short text byte by byte, a longer one a
// word at a time, its last word the one that ends with it (over bytes already seen).
template <class... Wanted>
[[nodiscard]] inline bool holds_any_of(std::string_view text, Wanted... wanted) {
  const char* at = text.data();
  const char* const end = at + text.size();
  if (text.size() < 8) {
    for (; at != end; ++at) {
      if (((*at == wanted) || ...)) return true;
    }
    return false;
  }
  const auto word_holds = [&](const char* from) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    return (0 | ... | printable_detail::bytes_equal(word, wanted)) != 0;
  };
  for (; end - at > 8; at += 8) {
    if (word_holds(at)) return true;
  }
  return word_holds(end - 8);
}

// Whether every byte of the text is ASCII (below 0x80): in UTF-8, a character a byte.
[[nodiscard]] inline bool is_ascii_text(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  std::uint64_t found = 0;
  for (; end - at >= 8; at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    found |= word;
  }
  for (; at != end; ++at) found |= static_cast<unsigned char>(*at);  // into the lowest byte
  return (found & printable_detail::high_bits) == 0;
}

// Whether every byte of the text is printable ASCII: a column a byte, nothing to blank.
[[nodiscard]] inline bool is_printable_text(std::string_view text) {
  return printable_detail::is_printable_without(text);
}

// The same, with no quote nor backslash either: a JSON string as it stands.
[[nodiscard]] inline bool is_plain_json_text(std::string_view text) {
  return printable_detail::is_printable_without(text, '"', '\\');
}

}  // namespace varn
