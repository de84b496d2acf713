#pragma once
// The lines of a channel in the text format of `varn plan`, each written straight into
// the text without its trailing blanks: a plan's text is written at the speed of its
// pieces. A line of printable pieces of known sizes (nearly every one) is sized at once,
// its blanks in place and its pieces copied in; `Way::InPieces` writes every line a
// piece at a time, as any other line is written, which the sized ones must equal.
// Example: append_side_line(out, start, side) after a lead gives
// "TX           440.0125  1000101100 010001\n".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/formats/number_text.hpp"
#include "calc/channel/channel_side.hpp"

namespace varn {

namespace plan_text {

inline constexpr std::size_t location_width = 5;
inline constexpr std::size_t name_width = 16;
inline constexpr std::size_t mode_width = 8;
// The longest frequency a plan holds in the number format: "-999999.9999999999".
inline constexpr std::size_t mhz_width = 18;
inline constexpr std::size_t warning_indent = 6;
// A warning's lead: the indent, then its mark.
inline constexpr std::string_view warning_lead = "      ! ";
static_assert(warning_lead.size() == warning_indent + 2);
// Where the side columns start: after location, name and mode.
inline constexpr std::size_t side_column = location_width + 1 + name_width + 1 + mode_width + 1;

enum class Way { Sized, InPieces };

// Location, name and mode: the lead of a channel's first line, "    1 Rptr 1, north    HighBand ".
void append_lead(std::string& out, std::int64_t location, std::string_view name,
                 std::string_view mode, Way way = Way::Sized);

// A side's line after its lead, which is in place from `start` on; the answer tells
// where the asked frequency's text stands. `before` is where the other side's asked
// frequency stands, if it does: the same decimal on both sides (a simplex channel) is
// copied.
[[nodiscard]] WrittenDecimal append_side_line(std::string& out, std::size_t start,
                                              const ChannelSide& side,
                                              const WrittenDecimal& before = {},
                                              Way way = Way::Sized);

// What the links give, and which they are: a line, or more where it is wrapped (names
// with blanks, or too long a line); `text` is room for a line to be wrapped. A channel on
// its raster gives what was asked: the side line's text of it (`asked`) is copied.
void append_links_lines(std::string& out, std::string& text, const ChannelSide& side,
                        const WrittenDecimal& asked, Way way = Way::Sized);

}  // namespace plan_text

}  // namespace varn
