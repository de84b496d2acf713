/*
 * Works from the digits of the open links back to the counts N and A and to the frequencies they
 * give. decode_links settles the IF and the step for the mode first, derives the channel terms
 * from them, decodes the transmit side and any receive side with those same terms, and collects
 * the warnings last. The terms must come after the settling, since they read the settled inputs
 * and not the request.
 */
#include "calc/channel/link_decode.hpp"

#include "calc/links/achieved_frequency.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {
namespace {

DecodedSide decode_side(Side side, Mode mode, const LinkDigits& digits, const ChannelTerms& terms) {
  DecodedSide out;
  out.side = side;
  out.links = SideLinks::of_dialogue(digits.n_bits, digits.a_bits);
  const std::uint32_t n = count_of(digits.n_bits);
  const std::uint32_t a = count_of(digits.a_bits);
  out.n = n;
  out.a = a;
  out.open = open_links(digits.n_bits, digits.a_bits);
  out.synth_khz = links_synth_khz(mode, n, a, terms.step_khz);
  out.achieved_mhz = achieved_mhz(mode, side, n, a, terms);
  return out;
}

}  // namespace

DecodedBoard decode_links(const DecodeRequest& request) {
  DecodedBoard board;
  board.mode = request.mode;
  bool step_ignored = false;
  // In HighBand nothing is copied from the request: an IF or a step given there leads to a warning
  // and has no effect on the result.
  if (request.mode != Mode::HighBand) {
    board.inputs.if_mhz = request.if_mhz == 0 ? default_if_mhz : request.if_mhz;
    if (request.mode == Mode::Step6k25) {
      // The mode fixes its step; a different one given would not be used.
      step_ignored = request.step_given && request.step_khz != step_6k25_khz;
      board.inputs.step_khz = step_6k25_khz;
    } else {
      board.inputs.step_khz = request.step_khz == 0 ? default_step_khz : request.step_khz;
    }
  }
  const ChannelTerms terms = channel_terms(board.inputs);
  board.transmit = decode_side(Side::Transmit, request.mode, request.transmit, terms);
  if (request.receive)
    board.receive = decode_side(Side::Receive, request.mode, *request.receive, terms);

  board.warnings = entry_warnings(board.inputs, request.mode, request.if_given, request.step_given);
  // entry_warnings sees the settled 6.25 and so cannot tell that another step was given. With 5
  // given in this mode, the flag taken from the request is what reports it.
  if (step_ignored) {
    board.warnings.push_back(ChannelWarning{std::nullopt, warning_code::ignored,
                                            "the step is not used in the 6.25 kHz mode"});
  }
  // A request without a receive side puts a null pointer in the list, which is skipped; transmit
  // warnings come before receive ones.
  for (const DecodedSide* side : {&board.transmit, board.receive ? &*board.receive : nullptr}) {
    if (side == nullptr) continue;
    if (auto found = a_range_warning(side->side, request.mode, count_of(side->links.a().digits),
                                     terms.step_khz))
      board.warnings.push_back(std::move(*found));
  }
  return board;
}

}  // namespace varn
