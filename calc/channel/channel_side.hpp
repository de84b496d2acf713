#pragma once
// One side of a channel as the subcommands show it: what was asked, the counts and
// digit texts the chart holds, the links to open on the screen and on the printed
// report, and the frequency those links really give.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/links/achieved_frequency.hpp"
#include "calc/links/bit_string.hpp"
#include "calc/links/exact_decimal.hpp"
#include "calc/links/link_chart.hpp"
#include "calc/links/side_links.hpp"

namespace varn {

struct ChannelSide {
  Side side = Side::Transmit;
  ExactDecimal asked_mhz;  // the transmit or receive frequency, as typed
  ExactDecimal synth_khz;  // the synthesizer frequency asked for
  std::int64_t n = 0;
  std::int64_t a = 0;                 // 0 without an A field
  std::optional<ExactDecimal> count;  // on a board: the count the links give, P N + A or N
  SideLinks links;           // the N and A digits with their links, as every writer shows them
  BitString report_a_bits;   // the A digits the printed report shows
  LinkNameList open;         // as the screen names them
  LinkNameList report_open;  // as the printed report names them
  ExactDecimal achieved_mhz;
  bool n_saturated = false;
  bool a_saturated = false;
};

// The side of `chart` that `side` names, for the settled entries of the pass (`chart`
// is compute_link_chart's of them), into `out`, every member of it set anew but
// `out.asked_mhz`, which holds the side's frequency as typed already (a channel's sides
// are made in place: a side is large to move).
void make_channel_side(Side side, const PassInputs& inputs, Mode mode, const LinkChart& chart,
                       const ChannelTerms& terms, ChannelSide& out);

[[nodiscard]] std::string_view side_name(Side side);  // "transmit", "receive"

}  // namespace varn
