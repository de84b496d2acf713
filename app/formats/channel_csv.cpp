/*
 * Turns one worked-out channel into CSV text: a header line, then the transmit row and the receive
 * row. Header and rows are built separately and agree only by position, so a column added, dropped
 * or moved in one needs the same change in the other, with a board and without. Each row repeats
 * the channel's shared settings and adds the counts, links and warnings of its own side.
 */
#include "app/formats/channel_csv.hpp"

#include "app/formats/channel_text.hpp"
#include "app/formats/csv_records.hpp"
#include "app/formats/number_text.hpp"
#include "calc/links/link_names.hpp"

namespace varn {
namespace {

// A warning with no side set matches either side, so it is repeated in both rows.
bool concerns(const ChannelWarning& warning, Side side) {
  return !warning.side || *warning.side == side;
}

}  // namespace

std::string warning_codes(const std::vector<ChannelWarning>& warnings, Side side) {
  std::vector<std::string_view> codes;
  for (const ChannelWarning& warning : warnings)
    if (concerns(warning, side)) codes.push_back(warning.code);
  return blank_separated(codes);
}

std::string warning_texts(const std::vector<ChannelWarning>& warnings, Side side) {
  std::string texts;
  for (const ChannelWarning& warning : warnings) {
    if (!concerns(warning, side)) continue;
    // warning_text() gives at least ": ", so texts is empty only before the first match and a
    // separator never leads.
    if (!texts.empty()) texts += "; ";
    texts += warning_text(warning);
  }
  return texts;
}

std::vector<std::string> channel_csv_header(bool board) {
  std::vector<std::string> out{"mode",     "tx_mhz",    "rx_mhz", "if_mhz",
                               "step_khz", "step_from", "side",   "synth_khz"};
  // Done while synth_khz is still the last name, so that count lands right after it: 19 columns
  // with a board, 17 without.
  if (board) {
    out.insert(out.begin(), "board");
    out.emplace_back("count");
  }
  out.insert(out.end(), {"n", "a", "n_bits", "a_bits", "open", "report_open", "achieved_mhz",
                         "warnings", "warning_texts"});
  return out;
}

std::vector<std::string> channel_csv_fields(const Channel& channel, const ChannelSide& side) {
  const PassInputs& inputs = channel.pass.inputs;
  std::vector<std::string> out;
  if (channel.board) {
    const BoardWorking& board = *channel.board;
    out = {std::string(board.board),
           std::string(board.mode),
           number_text(inputs.tx_mhz),
           number_text(inputs.rx_mhz),
           board.if_mhz ? board.if_mhz->to_string() : "",
           board.step_khz ? board.step_khz->to_string() : "",
           std::string(step_source_name(channel.step_from)),
           std::string(side_name(side.side)),
           side.synth_khz.to_string(),
           side.count ? side.count->to_string() : ""};
  } else {
    // The IF, step and step source stay empty in the high band but keep their cells; leaving them
    // out would shift all later ones.
    const bool high_band = channel.pass.mode == Mode::HighBand;
    out = {std::string(mode_name(channel.pass.mode)),
           number_text(inputs.tx_mhz),
           number_text(inputs.rx_mhz),
           high_band ? "" : number_text(inputs.if_mhz),
           high_band ? "" : number_text(inputs.step_khz),
           high_band ? "" : std::string(step_source_name(channel.step_from)),
           std::string(side_name(side.side)),
           side.synth_khz.to_string()};
  }
  const bool has_a = side.links.has_a();
  out.insert(
      out.end(),
      {std::to_string(side.n), has_a ? std::to_string(side.a) : "",
       std::string(side.links.n().digits.view()), std::string(side.links.a().digits.view()),
       blank_separated(side.open), blank_separated(side.report_open), side.achieved_mhz.to_string(),
       warning_codes(channel.warnings, side.side), warning_texts(channel.warnings, side.side)});
  return out;
}

std::string channel_csv(const Channel& channel) {
  // The flag comes from the same channel.board that channel_csv_fields() tests, which keeps header
  // and rows equally long.
  return csv_line(channel_csv_header(channel.board.has_value())) +
         csv_line(channel_csv_fields(channel, channel.transmit)) +
         csv_line(channel_csv_fields(channel, channel.receive));
}

}  // namespace varn
