/*
 * Compares the links found open on a board with those a channel asks for. The first overload
 * supplies the dialogue's arithmetic as a callback, and the second does the comparison for any
 * arithmetic.
 */
#include "calc/channel/channel_check.hpp"

#include "calc/links/achieved_frequency.hpp"
#include "calc/links/link_names.hpp"

namespace varn {

ChannelCheck check_channel(const Channel& channel, const std::optional<SideLinks>& transmit,
                           const std::optional<SideLinks>& receive) {
  const ChannelTerms terms = channel_terms(channel.pass.inputs);
  // The counts the board's links stand for, in the channel's mode.
  return check_channel(channel, transmit, receive, [&](Side side, const SideLinks& board) {
    return achieved_mhz(channel.pass.mode, side, count_of(board.n().digits),
                        count_of(board.a().digits), terms);
  });
}

ChannelCheck check_channel(const Channel& channel, const std::optional<SideLinks>& transmit,
                           const std::optional<SideLinks>& receive, const LinksGive& gives) {
  ChannelCheck out;
  const auto add = [&](const ChannelSide& side, const SideLinks& board) {
    // The address of the channel's own side is stored, so a temporary channel would leave it
    // dangling.
    out.sides.push_back({&side, board, gives(side.side, board), check_side(side.links, board)});
    // One side that differs makes the whole check fail, and a later match cannot undo it.
    out.matches = out.matches && out.sides.back().check.matches;
  };
  if (transmit) add(channel.transmit, *transmit);
  if (receive) add(channel.receive, *receive);
  return out;
}

}  // namespace varn
