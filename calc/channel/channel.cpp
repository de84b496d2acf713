/*
 * Works a channel out in the dialogue's own modes and gives the names under which steps and modes
 * are reported. The entries are settled into a mode, the link chart is computed from them, and
 * both sides are then read from that chart before the warnings are collected.
 */
#include "calc/channel/channel.hpp"

#include "calc/links/achieved_frequency.hpp"
#include "calc/links/divider_arithmetic.hpp"

namespace varn {

Channel make_channel(const ChannelRequest& request) {
  Channel channel;
  make_channel(request, channel);
  return channel;
}

// Every field is assigned, reset or cleared, because `channel` may still hold an earlier row.
void make_channel(const ChannelRequest& request, Channel& channel) {
  PassInputs typed = request.typed;
  if (request.receive_only) typed.tx_mhz = typed.rx_mhz;
  channel.pass = settle_pass(typed);
  // A board left from an earlier use would make mode_name() report that board's mode.
  channel.board.reset();
  channel.transmits = !request.receive_only;
  channel.step_from = request.step_from;
  const PassInputs& inputs = channel.pass.inputs;
  const Mode mode = channel.pass.mode;
  compute_link_chart(inputs, mode, channel.chart);
  const ChannelTerms terms = channel_terms(inputs);
  // A simplex channel, and a receive-only one worked on its receive frequency, asks one
  // frequency on both sides: read once.
  channel.transmit.asked_mhz = ExactDecimal::from_shortest(inputs.tx_mhz);
  channel.receive.asked_mhz = inputs.rx_mhz == inputs.tx_mhz
                                  ? channel.transmit.asked_mhz
                                  : ExactDecimal::from_shortest(inputs.rx_mhz);
  // Needs the chart and asked_mhz filled above.
  make_channel_side(Side::Transmit, inputs, mode, channel.chart, terms, channel.transmit);
  make_channel_side(Side::Receive, inputs, mode, channel.chart, terms, channel.receive);

  // Emptied, not made anew: the record keeps its room from row to row.
  channel.warnings.clear();
  add_entry_warnings(channel.warnings, inputs, mode, request.if_given, request.step_given);
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    if (side == &channel.transmit && !channel.transmits) continue;
    if (side_may_warn(*side)) add_side_warnings(channel.warnings, *side, mode);
  }
}

std::string_view step_source_name(StepSource source) {
  // There is no default label, so a compiler can warn when a new enumerator is not handled. The
  // last case breaks to the final return, which also covers values outside the enum.
  switch (source) {
    case StepSource::Default:
      return "default";
    case StepSource::Option:
      return "--step";
    case StepSource::Column:
      return "step_khz";
    case StepSource::TStep:
      return "TStep";
    case StepSource::Raster:
      break;
  }
  return "raster";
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
  // A board's mode comes first, since pass.mode is not set on a board.
  return channel.board ? channel.board->mode : mode_name(channel.pass.mode);
}

}  // namespace varn
