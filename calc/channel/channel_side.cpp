#include "calc/channel/channel_side.hpp"

#include "calc/links/link_names.hpp"
#include "calc/links/weight_bits.hpp"

namespace varn {
namespace {

bool has_chart_widths(const BitString& n_bits, const BitString& a_bits) {
  return n_bits.size() == n_link_count && a_bits.size() == a_link_count;
}

// The names of the open links: from the counts where the fields have the chart's widths.
void name_open_links(const BitString& n_bits, std::uint32_t n, const BitString& a_bits,
                     std::uint32_t a, LinkNameList& out) {
  if (has_chart_widths(n_bits, a_bits)) {
    open_links_of_counts(n, a, out);
  } else {
    open_links(n_bits, a_bits, out);
  }
}

}  // namespace

void make_channel_side(Side side, const PassInputs& inputs, Mode mode, const LinkChart& chart,
                       const ChannelTerms& terms, ChannelSide& out) {
  const LinkSide& links = side == Side::Transmit ? chart.transmit : chart.receive;
  out.side = side;
  out.synth_khz = asked_synth_khz(mode, side, out.asked_mhz, terms);
  out.links.set_dialogue(links.n_bits, links.a_bits);
  const std::uint32_t n = links.n_count;
  const std::uint32_t a = links.a_count;
  out.n = n;
  out.a = a;
  // The chart's A digits are its count converted with its mode's table: where the report
  // takes that table too, they are its digits, not converted again.
  const bool report_as_chart = report_converts_as_chart(inputs, mode);
  out.report_a_bits = report_as_chart ? links.a_bits : report_a_bits(inputs, mode, links);
  // The report shows the screen's A links but in rare cases: then the same names, named
  // into both lists at once.
  if (report_as_chart || out.report_a_bits == links.a_bits) {
    if (has_chart_widths(links.n_bits, links.a_bits)) {
      open_links_of_counts(n, a, out.open, out.report_open);
    } else {
      open_links(links.n_bits, links.a_bits, out.open);
      out.report_open = out.open;
    }
  } else {
    name_open_links(links.n_bits, n, links.a_bits, a, out.open);
    name_open_links(links.n_bits, n, out.report_a_bits, count_of(out.report_a_bits),
                    out.report_open);
  }
  // Links that give the synthesizer frequency asked give the frequency asked, as most
  // do: then it is not summed at all.
  out.achieved_mhz = links_give_khz(mode, n, a, terms.step_khz, out.synth_khz)
                         ? out.asked_mhz
                         : achieved_mhz(mode, side, n, a, terms);
  out.count.reset();
  out.n_saturated = links.n_saturated;
  out.a_saturated = links.a_saturated;
}

std::string_view side_name(Side side) { return side == Side::Transmit ? "transmit" : "receive"; }

}  // namespace varn
