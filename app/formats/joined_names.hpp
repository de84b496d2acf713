#pragma once
// Lists of link names ("N9", "A0") as the writers take them from a side. Joined at the
// end of a text in one piece: a side has up to sixteen names of two characters, where
// an append of each name and each separator costs more than copying it. Each name stands
// between `quote`s (none when '\0') and `between` separates two: "N9 N5 A0", or
// "N9","N5" for JSON. Whether a name needs quoting or escaping instead is the caller's to
// see first.

#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace varn {

// The bytes the names take joined, between `quote`s where `quote` is not '\0'.
template <class Names>
[[nodiscard, gnu::always_inline]] inline std::size_t joined_size(const Names& names, char quote) {
  if (names.empty()) return 0;
  const std::size_t quotes = quote == '\0' ? 0 : 2;
  std::size_t size = (names.size() - 1) + names.size() * quotes;
  for (const std::string_view name : names) size += name.size();
  return size;
}

// The names joined, written from `to` on (joined_size() bytes), unless a character of a
// name is one that `needs_care` picks (a blank, a quote): then the answer is false and
// what was written is the caller's to take back. Each character is checked as it is
// copied: a name needing care is rare.
template <class Names, class NeedsCare>
[[nodiscard, gnu::always_inline]] inline bool write_joined_unless(char* to, const Names& names,
                                                                  char between, char quote,
                                                                  NeedsCare needs_care) {
  bool first = true;
  for (const std::string_view name : names) {
    if (!first) *to++ = between;
    first = false;
    if (quote != '\0') *to++ = quote;
    if (name.size() == 2) {
      // "N9": the dialogue's names and most boards', without a loop's cost per name.
      const char first_char = name[0];
      const char second_char = name[1];
      if (needs_care(first_char) || needs_care(second_char)) return false;
      to[0] = first_char;
      to[1] = second_char;
      to += 2;
    } else {
      for (const char c : name) {
        if (needs_care(c)) return false;
        *to++ = c;
      }
    }
    if (quote != '\0') *to++ = quote;
  }
  return true;
}

// append_joined, unless a character of a name is one that `needs_care` picks: then
// nothing is written and the answer is false, for the caller to write the names its own
// way. The text is sized from the names' lengths, then written in place.
template <class Names, class NeedsCare>
[[nodiscard]] bool append_joined_unless(std::string& out, const Names& names, char between,
                                        char quote, NeedsCare needs_care) {
  if (names.empty()) return true;
  const std::size_t at = out.size();
  out.resize(at + joined_size(names, quote));
  if (write_joined_unless(out.data() + at, names, between, quote, needs_care)) return true;
  out.resize(at);
  return false;
}

// `Names` is any list of string_views: range-for, size(), empty().
template <class Names>
void append_joined(std::string& out, const Names& names, char between, char quote = '\0') {
  (void)append_joined_unless(out, names, between, quote, [](char /*c*/) { return false; });
}

// Whether two lists name the same links: mostly views of the same names of the board,
// told alike by where they point before their characters are compared.
// Two lists of the views side by side in memory (a side's lists) are first compared as
// their bytes, one call for the whole list.
template <class Names, class OtherNames>
[[nodiscard]] bool same_names(const Names& a, const OtherNames& b) {
  if (a.size() != b.size()) return false;
  if constexpr (requires {
                  { a.data() } -> std::same_as<const std::string_view*>;
                  { b.data() } -> std::same_as<const std::string_view*>;
                }) {
    static_assert(std::has_unique_object_representations_v<std::string_view>);
    if (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size() * sizeof(std::string_view)) == 0)
      return true;
  }
  auto other = b.begin();
  for (const std::string_view name : a) {
    const std::string_view that = *other++;
    if ((name.data() != that.data() || name.size() != that.size()) && name != that) return false;
  }
  return true;
}

}  // namespace varn
