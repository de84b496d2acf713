#pragma once
// The bench sheet of one radio, as the plan's sheet shows a channel: 80 columns, the
// grid of the channel's two sides (a column per link, X where it is open), a box to
// tick per side, the frequencies asked and given, and the mode, IF and step. `varn
// chart` gives the sheet of the links to cut; `varn check` also marks per link what
// to change on the board as it is: O to open, C to close again. Pages of exactly 66
// lines, as the plan's sheet.

#include <string>
#include <string_view>

#include "calc/channel/channel.hpp"
#include "calc/channel/channel_check.hpp"

namespace varn {

// "146.52/146.52 MHz": what the sheet is for, as its title and the print job say it.
[[nodiscard]] std::string channel_subject(const Channel& channel);

[[nodiscard]] std::string chart_sheet(const Channel& channel, std::string_view date);
[[nodiscard]] std::string check_sheet(const Channel& channel, const ChannelCheck& check,
                                      std::string_view date);

// The check of `side`, or none when that side was not given.
[[nodiscard]] const CheckedSide* checked_side(const ChannelCheck& check, const ChannelSide& side);
// "matches", or "open N2 A0, close N3".
[[nodiscard]] std::string check_words(const SideCheck& check);

}  // namespace varn
