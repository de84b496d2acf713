#include "calc/channel/channel.hpp"

#include "calc/links/achieved_frequency.hpp"
#include "calc/links/divider_arithmetic.hpp"

namespace varn {

Channel make_channel(const ChannelRequest& request) {
  Channel channel;
  channel.pass = settle_pass(request.typed);
  const PassInputs& inputs = channel.pass.inputs;
  const Mode mode = channel.pass.mode;
  channel.chart = compute_link_chart(inputs, mode);
  const ChannelTerms terms = channel_terms(inputs);
  channel.transmit = make_channel_side(Side::Transmit, inputs, mode, channel.chart, terms);
  channel.receive = make_channel_side(Side::Receive, inputs, mode, channel.chart, terms);

  channel.warnings = entry_warnings(inputs, mode, request.if_given, request.step_given);
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    std::vector<ChannelWarning> found = side_warnings(*side, mode);
    channel.warnings.insert(channel.warnings.end(), std::make_move_iterator(found.begin()),
                            std::make_move_iterator(found.end()));
  }
  return channel;
}

std::string_view mode_name(Mode mode) {
  switch (mode) {
    case Mode::HighBand:
      return "HighBand";
    case Mode::Step5k:
      return "Step5k";
    case Mode::Step6k25:
      break;
  }
  return "Step6k25";
}

std::string_view mode_name(const Channel& channel) {
  return channel.board ? channel.board->mode : mode_name(channel.pass.mode);
}

}  // namespace varn
