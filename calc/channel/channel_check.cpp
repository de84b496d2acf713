#include "calc/channel/channel_check.hpp"

#include "calc/links/achieved_frequency.hpp"
#include "calc/links/link_names.hpp"

namespace varn {

ChannelCheck check_channel(const Channel& channel, const std::optional<SideLinks>& transmit,
                           const std::optional<SideLinks>& receive) {
  ChannelCheck out;
  const ChannelTerms terms = channel_terms(channel.pass.inputs);
  const auto add = [&](const ChannelSide& side, const SideLinks& board) {
    // The counts the board's links stand for, in the channel's mode.
    const ExactDecimal gives =
        achieved_mhz(channel.pass.mode, side.side, count_of(board.n().digits),
                     count_of(board.a().digits), terms);
    out.sides.push_back({&side, board, gives, check_side(side.links, board)});
    out.matches = out.matches && out.sides.back().check.matches;
  };
  if (transmit) add(channel.transmit, *transmit);
  if (receive) add(channel.receive, *receive);
  return out;
}

}  // namespace varn
