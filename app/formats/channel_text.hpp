#pragma once
// A channel as a short table for people, 80 columns wide for any frequency of the
// radio's bands, and its warnings as lines for standard error.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/number_text.hpp"
#include "calc/channel/channel.hpp"

namespace varn {

// What every format shows for the transmit side of a channel that does not transmit.
inline constexpr std::string_view no_transmit = "no transmit";

// "mode Step5k, IF 10.7 MHz (the default), step 5 kHz", without a line end.
[[nodiscard]] std::string mode_line(Mode mode, const PassInputs& inputs);
// "board default, mode Step5k, IF 10.7 MHz (the default), step 5 kHz", the same for a
// channel worked out on a board.
[[nodiscard]] std::string board_line(const BoardWorking& board);
// The one of the two lines above that says how the channel was worked out.
[[nodiscard]] std::string setting_line(const Channel& channel);

[[nodiscard]] std::string channel_text(const Channel& channel);

// "varn: transmit: the links give ... (off-raster)", a line each, for standard error.
[[nodiscard]] std::string warning_lines(const std::vector<ChannelWarning>& warnings);
// The warnings as a text answer ends: a blank line, then "! off-raster, transmit: the
// links give ..." a warning each, wrapped within 80 columns; "" for none.
[[nodiscard]] std::string warning_block(const std::vector<ChannelWarning>& warnings);

// A warning as a line of text: "off-raster, transmit: the links give ...".
[[nodiscard]] std::string warning_text(const ChannelWarning& warning);
// The same text at the end of `out`.
void append_warning_text(std::string& out, const ChannelWarning& warning);
// "N9 N5 A0", or "none".
[[nodiscard]] std::string names_text(std::span<const std::string_view> names);

// A channel's transmit frequency's text at the end of `out`, and where it stands.
[[nodiscard]] WrittenDecimal append_transmit_frequency_text(std::string& out,
                                                            const Channel& channel);
// Its receive frequency's text, the same: a simplex channel's is its transmit frequency's
// text (at `transmit_text`) once more.
[[nodiscard]] WrittenDecimal append_receive_frequency_text(std::string& out, const Channel& channel,
                                                           const WrittenDecimal& transmit_text);

}  // namespace varn
