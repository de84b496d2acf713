#include "calc/channel/channel_check.hpp"

#include "calc/links/achieved_frequency.hpp"

namespace varn {

ChannelCheck check_channel(const Channel& channel, const std::optional<LinkDigits>& transmit,
                           const std::optional<LinkDigits>& receive) {
  ChannelCheck out;
  const ChannelTerms terms = channel_terms(channel.pass.inputs);
  const auto add = [&](const ChannelSide& side, const LinkDigits& board) {
    const ExactDecimal gives = achieved_mhz(channel.pass.mode, side.side, count_of(board.n_bits),
                                            count_of(board.a_bits), terms);
    out.sides.push_back(
        {&side, board, gives, check_side(LinkDigits{side.n_bits, side.a_bits}, board)});
    out.matches = out.matches && out.sides.back().check.matches;
  };
  if (transmit) add(channel.transmit, *transmit);
  if (receive) add(channel.receive, *receive);
  return out;
}

}  // namespace varn
