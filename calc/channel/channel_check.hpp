#pragma once
// A board as it is against the channel it should be set to: for each side given, the
// links to open, the links to close again and whether it matches.

#include <optional>
#include <vector>

#include "calc/channel/channel.hpp"
#include "calc/links/board_check.hpp"
#include "calc/links/link_names.hpp"

namespace varn {

struct CheckedSide {
  const ChannelSide* side = nullptr;  // of the channel checked against
  LinkDigits board;                   // the links open now
  SideCheck check;
};

struct ChannelCheck {
  std::vector<CheckedSide> sides;  // transmit, then receive when given
  bool matches = true;             // every side given matches
};

// `channel` must outlive the result, which points into it.
[[nodiscard]] ChannelCheck check_channel(const Channel& channel, const LinkDigits& transmit,
                                         const std::optional<LinkDigits>& receive);

}  // namespace varn
