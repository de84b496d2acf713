#include "calc/channel/channel_side.hpp"

#include "calc/links/link_names.hpp"
#include "calc/links/weight_bits.hpp"

namespace varn {

void make_channel_side(Side side, const PassInputs& inputs, Mode mode, const LinkChart& chart,
                       const ChannelTerms& terms, ChannelSide& out) {
  const LinkSide& links = side == Side::Transmit ? chart.transmit : chart.receive;
  out.side = side;
  out.asked_mhz =
      ExactDecimal::from_shortest(side == Side::Transmit ? inputs.tx_mhz : inputs.rx_mhz);
  out.synth_khz = asked_synth_khz(mode, side, out.asked_mhz, terms);
  out.links = SideLinks::of_dialogue(links.n_bits, links.a_bits);
  const std::uint32_t n = count_of(links.n_bits);
  const std::uint32_t a = count_of(links.a_bits);
  out.n = n;
  out.a = a;
  out.report_a_bits = report_a_bits(inputs, mode, links);
  out.open = open_links(links.n_bits, links.a_bits);
  // The report shows the screen's A links but in rare cases: then the same names.
  out.report_open =
      out.report_a_bits == links.a_bits ? out.open : open_links(links.n_bits, out.report_a_bits);
  out.achieved_mhz = achieved_mhz(mode, side, n, a, terms);
  out.n_saturated = links.n_saturated;
  out.a_saturated = links.a_saturated;
}

std::string_view side_name(Side side) { return side == Side::Transmit ? "transmit" : "receive"; }

}  // namespace varn
