#pragma once
// The programming links by the names the chart gives them: N9 to N0 for the ten N
// digits and A5 to A0 for the six A digits, most significant first. A side's links
// are read from its digit texts, and a technician's list of links ("N9,N5,N4,N1,A5,A0",
// or the digit texts "1000110010:100001") is read back into digit texts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/links/bit_string.hpp"
#include "calc/links/link_name_list.hpp"

namespace varn {

inline constexpr std::size_t n_link_count = 10;
inline constexpr std::size_t a_link_count = 6;

// The ten N and six A digits of one side.
struct LinkDigits {
  BitString n_bits{"0000000000"};
  BitString a_bits{"000000"};
  friend bool operator==(const LinkDigits&, const LinkDigits&) = default;
};

// "N9" for N digit 1 (index 0) ... "N0" for N digit 10; "A5" ... "A0" likewise.
[[nodiscard]] std::string_view n_link_name(std::size_t index);
[[nodiscard]] std::string_view a_link_name(std::size_t index);

// The names of the digits that are 1, the N links first: {"N9", "N5", ..., "A0"}.
[[nodiscard]] LinkNameList open_links(const BitString& n_bits, const BitString& a_bits);
// The same into `out`, emptied first: a list made in its place is not copied there.
void open_links(const BitString& n_bits, const BitString& a_bits, LinkNameList& out);
// The same for a ten-digit N field and a six-digit A field from their counts (count_of
// of each), bit by bit from the highest one bit rather than digit by digit: a plan names
// the links of every side. Bits above the fields' widths name no link.
void open_links_of_counts(std::uint32_t n_count, std::uint32_t a_count, LinkNameList& out);
// The same into two lists at once (a side's screen and report names, where they are the
// same): not named into one and copied to the other.
void open_links_of_counts(std::uint32_t n_count, std::uint32_t a_count, LinkNameList& out,
                          LinkNameList& also);

// Names (of links, or warning codes) separated by one blank: "N9 N5 A0"; "" for none.
[[nodiscard]] std::string blank_separated(std::span<const std::string_view> names);

// The whole number a digit text stands for (1000110010 is 562).
[[nodiscard]] std::uint32_t count_of(const BitString& bits);

struct LinksReading {
  bool accepted = false;
  LinkDigits digits;  // when accepted
  std::string error;  // when not: what was not understood
};

// Link names (N9 to N0, A5 to A0, either case) separated by commas, blanks or line ends,
// each also as the chart spells it ("N 9", "OPEN N 9", "open a 0"); an empty text for
// none open, or the two digit texts "NNNNNNNNNN:AAAAAA". A name given twice is refused:
// a list that repeats a link has probably mistyped another.
[[nodiscard]] LinksReading read_links(std::string_view text);

// The words of a list of links, as read_links() separates them: by commas, blanks and
// line ends. A board's lists are read the same way.
[[nodiscard]] std::vector<std::string_view> link_words(std::string_view text);
// A text of exactly `length` digits 0 and 1.
[[nodiscard]] bool is_digit_text(std::string_view text, std::size_t length);

}  // namespace varn
