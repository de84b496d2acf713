#pragma once
// A board as it is against the channel it should be set to: for each side given, what
// its links give now (decoded in the channel's mode, with its IF and step), the links
// to open, the links to close again and whether it matches.

#include <functional>
#include <optional>
#include <vector>

#include "calc/channel/channel.hpp"
#include "calc/links/board_check.hpp"
#include "calc/links/side_links.hpp"

namespace varn {

struct CheckedSide {
  const ChannelSide* side = nullptr;  // of the channel checked against
  SideLinks board;                    // the links open now
  ExactDecimal board_gives_mhz;       // the frequency those links give
  SideCheck check;
};

struct ChannelCheck {
  std::vector<CheckedSide> sides;  // transmit, then receive, each when given
  bool matches = true;             // every side given matches
};

// `channel` must outlive the result, which points into it.
[[nodiscard]] ChannelCheck check_channel(const Channel& channel,
                                         const std::optional<SideLinks>& transmit,
                                         const std::optional<SideLinks>& receive);

// The same, with what a side's links give worked out by `gives` (a board's arithmetic)
// rather than in the dialogue's mode.
using LinksGive = std::function<ExactDecimal(Side side, const SideLinks& links)>;
[[nodiscard]] ChannelCheck check_channel(const Channel& channel,
                                         const std::optional<SideLinks>& transmit,
                                         const std::optional<SideLinks>& receive,
                                         const LinksGive& gives);

}  // namespace varn
