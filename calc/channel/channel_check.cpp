#include "calc/channel/channel_check.hpp"

namespace varn {

ChannelCheck check_channel(const Channel& channel, const SideLinks& transmit,
                           const std::optional<SideLinks>& receive) {
  ChannelCheck out;
  const auto add = [&out](const ChannelSide& side, const SideLinks& board) {
    out.sides.push_back({&side, board, check_side(side.links, board)});
    out.matches = out.matches && out.sides.back().check.matches;
  };
  add(channel.transmit, transmit);
  if (receive) add(channel.receive, *receive);
  return out;
}

}  // namespace varn
