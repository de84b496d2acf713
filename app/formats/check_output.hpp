#pragma once
// `varn check`'s answer in each format: the channel as `varn chart` shows it, then per
// side checked the links open now, the frequency they give, those to open and to close,
// and whether it matches.
//   text  the chart's text, then a line per side
//         ("board, transmit  differs  gives 450.0375 MHz  open N2");
//   csv   the chart's row per side checked, with board_open, board_gives_mhz, to_open,
//         to_close, matches;
//   json  the chart's object with "check": {transmit, receive, matches}.

#include <string>

#include "app/formats/channel_json.hpp"
#include "calc/channel/channel_check.hpp"

namespace varn {

[[nodiscard]] std::string check_text(const Channel& channel, const ChannelCheck& check);
[[nodiscard]] std::string check_csv(const Channel& channel, const ChannelCheck& check);
[[nodiscard]] Json check_json(const Channel& channel, const ChannelCheck& check);

}  // namespace varn
