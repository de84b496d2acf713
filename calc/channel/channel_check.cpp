#include "calc/channel/channel_check.hpp"

namespace varn {

ChannelCheck check_channel(const Channel& channel, const LinkDigits& transmit,
                           const std::optional<LinkDigits>& receive) {
  ChannelCheck out;
  const auto add = [&out](const ChannelSide& side, const LinkDigits& board) {
    out.sides.push_back({&side, board, check_side(LinkDigits{side.n_bits, side.a_bits}, board)});
    out.matches = out.matches && out.sides.back().check.matches;
  };
  add(channel.transmit, transmit);
  if (receive) add(channel.receive, *receive);
  return out;
}

}  // namespace varn
