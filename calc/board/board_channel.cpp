/*
 * Works channels out on a board and reads a board's links back into frequencies. Typed entries get
 * their defaults first, then choose a mode of the board, and each side's setting is copied into a
 * Channel with its warnings. The way back turns link names or digits into SideLinks and decodes
 * them in a mode already known, either passed in by the caller or recorded in the channel. Both
 * directions describe the board through working() and build their links through links_of(), so
 * digits, names and the open digit pair up the same way.
 */
#include "calc/board/board_channel.hpp"

#include <algorithm>

#include "calc/board/board_arithmetic.hpp"
#include "calc/links/achieved_frequency.hpp"
#include "calc/links/link_names.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {
namespace {

std::string mhz_text(double mhz) { return ExactDecimal::from_shortest(mhz).to_string() + " MHz"; }

// The mode takes its IF from the entries: it has an IF and names none of its own.
bool takes_given_if(const BoardMode& mode) {
  // Both other cases, no IF at all and an IF fixed by the mode, leave a given IF without effect,
  // which ignored_warning() reports.
  return mode.receive.if_placement != IfPlacement::None && !mode.receive.if_mhz;
}

// The names are stored as views, so `board` and `mode` must outlive the result.
BoardWorking working(const Board& board, const BoardMode& mode, const PassInputs& settled,
                     const ExactDecimal& given_if_mhz) {
  BoardWorking out;
  out.board = board.name;
  out.mode = mode.name;
  // Without a placement if_mhz stays empty, which tells the reader that there is no IF rather than
  // an IF of 0.
  if (mode.receive.if_placement != IfPlacement::None)
    out.if_mhz = side_if_mhz(mode.receive, given_if_mhz);
  // A mode that fixes its own IF is never marked as using the default, even if the settled entry
  // holds it.
  out.if_default = takes_given_if(mode) && settled.if_mhz == default_if_mhz;
  out.step_khz = ExactDecimal::from_shortest(settled.step_khz);
  return out;
}

// At most one warning comes back, so an unused IF and an unused step share one sentence. The
// caller decides whether the step counts: working out a channel passes false because the step
// helps choose the mode, while decoding passes what was given.
std::optional<ChannelWarning> ignored_warning(const Board& board, const BoardMode& mode,
                                              bool if_given, bool step_given) {
  const bool if_ignored = if_given && !takes_given_if(mode);
  if (!if_ignored && !step_given) return std::nullopt;
  const char* what = if_ignored && step_given ? "the IF and the step are"
                     : if_ignored             ? "the IF is"
                                              : "the step is";
  return ChannelWarning{
      std::nullopt, warning_code::ignored,
      std::string(what) + " not used in mode " + mode.name + " of board " + board.name};
}

SideLinks links_of(const BoardMode& mode, const BitString& n_digits, const BitString& a_digits) {
  LinkField a;
  // Without an A field `a` stays a default LinkField and a_digits is not looked at, so callers may
  // pass an empty BitString.
  if (mode.a) a = LinkField{a_digits, mode.a->links};
  return SideLinks(LinkField{n_digits, mode.n.links}, a, mode.open);
}

std::string field_limit(const BoardField& field) {
  return field.code == FieldCode::Bcd ? "all nines" : "all ones";
}

// "the N count 1100" or "the N count 1100 less the base 2".
std::string count_text(char letter, const BoardField& field, const ExactDecimal& count) {
  std::string out = std::string("the ") + letter + " count " + count.to_string();
  if (field.base != 0) out += " less the base " + std::to_string(field.base);
  return out;
}

// Adds one field's trouble to the text of its kind. N and A faults of the same kind are joined by
// "; " and so end up in one warning, while a negative N and a saturated A go into two. When a
// setting is flagged as both, negative wins.
void add_field_warnings(char letter, const BoardField& field, const FieldSetting& setting,
                        std::string& negative, std::string& saturated) {
  std::string& text = setting.negative ? negative : saturated;
  if (!setting.negative && !setting.saturated) return;
  if (!text.empty()) text += "; ";
  text += count_text(letter, field, setting.asked_count);
  text += setting.negative ? " is below zero: the " + std::string(1, letter) + " value set to 0"
                           : " is beyond the " + std::to_string(field.bits) + " " + letter +
                                 " digits: " + field_limit(field);
}

// Such a counter divides by modulus + 1 for A cycles and by modulus for the other N - A. With N 3
// and A 5 that would need -2 cycles, hence the limit of A at most N.
std::string swallow_text(std::int64_t n, std::int64_t a, std::uint32_t modulus) {
  return "A " + std::to_string(a) + " is above N " + std::to_string(n) + ": a " +
         std::to_string(modulus) + "/" + std::to_string(modulus + 1) +
         " counter cannot divide by that count (A at most N)";
}

// Collects the warnings of one side in a fixed order: negative, saturated, off-raster, swallow.
// `side` must already be filled from the same `setting`, since the achieved frequency and the
// counts are read from it.
std::vector<ChannelWarning> side_warnings(const BoardMode& mode, const ChannelSide& side,
                                          const SideSetting& setting) {
  std::vector<ChannelWarning> out;
  std::string negative;
  std::string saturated;
  // A synthesizer frequency below zero is the cause of whatever the fields show, so it gets one
  // message and the warnings field by field are left out.
  if (setting.synth_negative) {
    negative = "the synthesizer frequency " + setting.synth_khz.to_string() + " kHz is below zero";
    if (side.side == Side::Receive && mode.receive.if_placement == IfPlacement::Low)
      negative += " (receive below the IF)";
    negative += mode.a ? ": the N and A values set to 0" : ": the N value set to 0";
  } else {
    add_field_warnings('N', mode.n, setting.n, negative, saturated);
    // setting.a is dereferenced on the strength of mode.a alone: a setting made for a mode with an
    // A field must carry one.
    if (mode.a) add_field_warnings('A', *mode.a, *setting.a, negative, saturated);
  }
  if (!negative.empty()) out.push_back({side.side, warning_code::negative, negative});
  if (!saturated.empty()) out.push_back({side.side, warning_code::saturated, saturated});
  if (auto found = off_raster_warning(side.side, side.achieved_mhz, side.asked_mhz))
    out.push_back(std::move(*found));
  // A modulus of 0 means that the mode has no swallow limit to check.
  if (mode.modulus != 0 && side.a > side.n)
    out.push_back({side.side, warning_code::swallow, swallow_text(side.n, side.a, mode.modulus)});
  return out;
}

// Copies a worked setting into the side record that chart and check read. A mode without an A
// field gives a count of 0 and is never marked as saturated in A.
ChannelSide channel_side(const BoardMode& mode, Side side, const ExactDecimal& asked_mhz,
                         const SideSetting& setting) {
  ChannelSide out;
  out.side = side;
  out.asked_mhz = asked_mhz;
  out.synth_khz = setting.synth_khz;
  out.n = setting.n.count;
  out.a = setting.a ? setting.a->count : 0;
  out.count = setting.count;
  out.links = links_of(mode, setting.n.digits, setting.a ? setting.a->digits : BitString{});
  // The reported digits and names are taken from out.links, so links has to be assigned first.
  out.report_a_bits = out.links.a().digits;
  out.open = out.links.open_names();
  out.report_open = out.open;
  out.achieved_mhz = setting.achieved_mhz;
  out.n_saturated = setting.n.saturated;
  out.a_saturated = setting.a && setting.a->saturated;
  return out;
}

// Compares without regard to case, for ASCII letters only and whatever the locale: 'N' is 78 and
// becomes 110, 'n'. The form of std::equal with both ends also makes names of different length
// unequal, so "N1" does not match "N10".
bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

BoardLinksReading refused(std::string error) {
  BoardLinksReading out;
  out.error = std::move(error);
  return out;
}

// "N9 to N0, A5 to A0": the names a list may hold.
std::string names_range(const BoardMode& mode) {
  // front() and back() need at least one name in the field. A field with a single link shows that
  // name alone instead of a range.
  const auto range = [](const BoardField& field) {
    return field.links.size() == 1 ? field.links.front()
                                   : field.links.front() + " to " + field.links.back();
  };
  return range(mode.n) + (mode.a ? ", " + range(*mode.a) : "");
}

std::string digits_wanted(const BoardMode& mode) {
  std::string out = std::to_string(mode.n.bits) + " N digits";
  if (mode.a) out += " and " + std::to_string(mode.a->bits) + " A digits";
  return out + " of 0 and 1 as the chart writes them, N:A";
}

// The mode that takes the settled entries, or none.
const BoardMode* mode_of(const Board& board, const PassInputs& settled) {
  // Only the transmit frequency and the step choose; the receive frequency plays no part.
  return choose_mode(board, ExactDecimal::from_shortest(settled.tx_mhz),
                     ExactDecimal::from_shortest(settled.step_khz));
}

// A receive-only channel is worked on its receive frequency, which chooses its mode.
PassInputs entries_of(const ChannelRequest& request) {
  // The copy must come before settle_board_entries(): a transmit frequency left in a receive-only
  // request is then overwritten before it could become the default for receive.
  PassInputs typed = request.typed;
  if (request.receive_only) typed.tx_mhz = typed.rx_mhz;
  return typed;
}

}  // namespace

// Only exact zeros are replaced, so settling entries a second time changes nothing. Transmit 0 has
// no default and stays 0.
PassInputs settle_board_entries(const PassInputs& typed) {
  PassInputs out = typed;
  if (out.rx_mhz == 0) out.rx_mhz = out.tx_mhz;
  if (out.if_mhz == 0) out.if_mhz = default_if_mhz;
  if (out.step_khz == 0) out.step_khz = default_step_khz;
  return out;
}

// Takes the same steps to the mode as make_board_channel(), so the two agree on whether a request
// has a mode and which one.
std::optional<BoardWorking> board_working(const Board& board, const ChannelRequest& request) {
  const PassInputs settled = settle_board_entries(entries_of(request));
  const BoardMode* mode = mode_of(board, settled);
  if (mode == nullptr) return std::nullopt;
  return working(board, *mode, settled, channel_terms(settled).if_mhz);
}

std::optional<Channel> make_board_channel(const Board& board, const ChannelRequest& request) {
  const PassInputs settled = settle_board_entries(entries_of(request));
  const BoardMode* mode = mode_of(board, settled);
  if (mode == nullptr) return std::nullopt;
  const ExactDecimal given_if = channel_terms(settled).if_mhz;
  Channel channel;
  channel.pass.inputs = settled;
  channel.transmits = !request.receive_only;
  channel.step_from = request.step_from;
  channel.board = working(board, *mode, settled, given_if);
  // The step is passed as not given because on this path it is always used: it helped to choose
  // the mode.
  if (auto found = ignored_warning(board, *mode, request.if_given, false))
    channel.warnings.push_back(std::move(*found));
  // Transmit goes first so that the warnings keep the order Channel promises: entries, transmit,
  // receive.
  for (const Side side : {Side::Transmit, Side::Receive}) {
    const ExactDecimal asked =
        ExactDecimal::from_shortest(side == Side::Transmit ? settled.tx_mhz : settled.rx_mhz);
    const SideSetting setting = set_side(*mode, side, asked, given_if);
    ChannelSide& out = side == Side::Transmit ? channel.transmit : channel.receive;
    // Filled before the test below, so the transmit record of a receive-only channel still holds
    // the setting for the receive frequency.
    out = channel_side(*mode, side, asked, setting);
    // A side that is no side of the channel has no warning.
    if (side == Side::Transmit && !channel.transmits) continue;
    std::vector<ChannelWarning> found = side_warnings(*mode, out, setting);
    channel.warnings.insert(channel.warnings.end(), std::make_move_iterator(found.begin()),
                            std::make_move_iterator(found.end()));
  }
  return channel;
}

// The mode is chosen by typed.tx_mhz even when `side` is Receive. There is no receive-only flag
// here, so for such a channel the caller has to enter its receive frequency as the transmit one.
std::optional<ReachFault> board_reach_fault(const Board& board, const PassInputs& typed,
                                            Side side) {
  const PassInputs settled = settle_board_entries(typed);
  const BoardMode* mode = mode_of(board, settled);
  if (mode == nullptr) return std::nullopt;
  const ExactDecimal asked =
      ExactDecimal::from_shortest(side == Side::Transmit ? settled.tx_mhz : settled.rx_mhz);
  // The fault starts above twice the reach: with a reach of 500 MHz, 1000 passes and 1000.1 does
  // not.
  return reach_fault(side, asked, highest_reach_mhz(*mode, side, channel_terms(settled).if_mhz));
}

std::string no_mode_text(const Board& board, const PassInputs& typed) {
  // Settled first so that the text names the step really tried, not the 0 that stood for the
  // default.
  const PassInputs settled = settle_board_entries(typed);
  return "no mode of board " + board.name + " takes transmit " + mhz_text(settled.tx_mhz) +
         " at step " + ExactDecimal::from_shortest(settled.step_khz).to_string() + " kHz";
}

ChannelWarning no_mode_warning(const Board& board, const PassInputs& typed) {
  // No side is set, which marks the warning as one about the entries.
  return ChannelWarning{std::nullopt, warning_code::no_mode,
                        no_mode_text(board, typed) + ": not charted"};
}

// A colon anywhere selects the digit form; any other text is read as a list of names of open
// links. Both forms end in links_of(), so a caller cannot tell them apart by the result.
BoardLinksReading read_board_links(const BoardMode& mode, std::string_view text) {
  const auto n_bits = static_cast<std::size_t>(mode.n.bits);
  // Zero without an A field, which makes the one index below run over the N links only.
  const auto a_bits = mode.a ? static_cast<std::size_t>(mode.a->bits) : std::size_t{0};
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view n = text.substr(0, colon);
    const std::string_view a = text.substr(colon + 1);
    if (!is_digit_text(n, n_bits) || !is_digit_text(a, a_bits))
      return refused("'" + std::string(text) + "' is not " + digits_wanted(mode));
    BoardLinksReading out;
    out.accepted = true;
    out.links = links_of(mode, BitString(n), BitString(a));
    return out;
  }
  // Every link starts closed and each name opens one. With four links and '1' as the open digit,
  // "0000" becomes "0100" once the second is named.
  const char closed = mode.open == '1' ? '0' : '1';
  std::string digits(n_bits + a_bits, closed);
  for (const std::string_view word : link_words(text)) {
    std::size_t index = 0;
    while (index < digits.size()) {
      const bool in_n = index < n_bits;
      // One index covers both fields, N first: with 10 N links, index 12 is the third A link. An
      // index past N occurs only when a_bits is above 0, so mode.a is set there. Each field needs
      // a name for every bit.
      const std::string& name = in_n ? mode.n.links[index] : mode.a->links[index - n_bits];
      if (same_name(word, name)) break;
      ++index;
    }
    if (index == digits.size())
      return refused("'" + std::string(word) + "' is not a link of mode " + mode.name + " (" +
                     names_range(mode) + ")");
    // A digit already open can only come from an earlier word of this text, so no separate list of
    // names seen is needed.
    if (digits[index] == mode.open) return refused("'" + std::string(word) + "' is named twice");
    digits[index] = mode.open;
  }
  BoardLinksReading out;
  out.accepted = true;
  const std::string_view all(digits);
  // When there is no A field, n_bits equals the size and substr() gives an empty view instead of
  // throwing.
  out.links = links_of(mode, BitString(all.substr(0, n_bits)), BitString(all.substr(n_bits)));
  return out;
}

// Decodes the transmit links and, when given, the receive links in the mode named by the caller.
// The frequencies and the step of `typed` stay unset because only the IF enters this arithmetic.
BoardDecoding decode_board_links(const Board& board, const BoardMode& mode,
                                 const BoardDecodeRequest& request) {
  BoardDecoding out;
  DecodedBoard& decoded = out.board;
  PassInputs typed;
  typed.if_mhz = request.if_mhz;
  const PassInputs settled = settle_board_entries(typed);
  const ExactDecimal given_if = channel_terms(settled).if_mhz;
  decoded.inputs.if_mhz = settled.if_mhz;
  decoded.board = working(board, mode, settled, given_if);
  decoded.board->step_khz.reset();  // the mode is named, not chosen
  if (auto found = ignored_warning(board, mode, request.if_given, request.step_given))
    decoded.warnings.push_back(std::move(*found));
  const auto decode = [&](Side side, const SideLinks& links) {
    const SideReading reading = read_side(mode, side, links.n().digits, links.a().digits, given_if);
    // Only the first error is kept, and transmit is decoded first, so its error hides one on
    // receive. The side is still returned; callers must look at `error` before they use its
    // numbers.
    if (out.error.empty() && !reading.error.empty())
      out.error = std::string(side == Side::Transmit ? "--tx" : "--rx") + ": " + reading.error;
    DecodedSide result;
    result.side = side;
    result.n = reading.n;
    result.a = reading.a;
    result.count = reading.count;
    result.links = links;
    result.open = links.open_names();
    result.synth_khz = reading.synth_khz;
    result.achieved_mhz = reading.achieved_mhz;
    if (mode.modulus != 0 && result.a > result.n) {
      decoded.warnings.push_back(
          {side, warning_code::swallow, swallow_text(result.n, result.a, mode.modulus)});
    }
    return result;
  };
  decoded.transmit = decode(Side::Transmit, request.transmit);
  if (request.receive) decoded.receive = decode(Side::Receive, *request.receive);
  return out;
}

// Looks the mode up by the name stored in the channel instead of choosing it again, so the links
// are decoded in the mode that set them.
BoardChecking check_board_channel(const Board& board, const Channel& channel,
                                  const std::optional<SideLinks>& transmit,
                                  const std::optional<SideLinks>& receive) {
  BoardChecking out;
  const BoardMode* mode = channel.board ? find_mode(board, channel.board->mode) : nullptr;
  if (mode == nullptr) return out;  // not a channel of this board
  // make_board_channel() stored these inputs already settled, so the IF here is the one the
  // channel was worked out with.
  const ExactDecimal given_if = channel_terms(channel.pass.inputs).if_mhz;
  // check_channel() calls this once for each side given, transmit first, and only while it runs,
  // so capturing locals by reference holds. The error has to leave through `out` because the
  // callback can return only a frequency.
  out.check = check_channel(channel, transmit, receive, [&](Side side, const SideLinks& links) {
    const SideReading reading =
        read_side(*mode, side, links.n().digits, links.a().digits, given_if);
    if (out.error.empty() && !reading.error.empty())
      out.error = std::string(side == Side::Transmit ? "--tx" : "--rx") + ": " + reading.error;
    return reading.achieved_mhz;
  });
  return out;
}

}  // namespace varn
