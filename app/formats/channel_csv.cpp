#include "app/formats/channel_csv.hpp"

#include "app/formats/channel_text.hpp"
#include "app/formats/csv_records.hpp"
#include "app/formats/number_text.hpp"
#include "calc/links/link_names.hpp"

namespace varn {
namespace {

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
    if (!texts.empty()) texts += "; ";
    texts += warning_text(warning);
  }
  return texts;
}

std::vector<std::string> channel_csv_header() {
  return {"mode",      "tx_mhz",       "rx_mhz",    "if_mhz",      "step_khz",
          "step_from", "side",         "synth_khz", "n",           "a",
          "n_bits",    "a_bits",       "open",      "report_open", "achieved_mhz",
          "warnings",  "warning_texts"};
}

std::vector<std::string> channel_csv_fields(const Channel& channel, const ChannelSide& side) {
  const PassInputs& inputs = channel.pass.inputs;
  const bool high_band = channel.pass.mode == Mode::HighBand;
  return {std::string(mode_name(channel.pass.mode)),
          number_text(inputs.tx_mhz),
          number_text(inputs.rx_mhz),
          high_band ? "" : number_text(inputs.if_mhz),
          high_band ? "" : number_text(inputs.step_khz),
          high_band ? "" : std::string(step_source_name(channel.step_from)),
          std::string(side_name(side.side)),
          side.synth_khz.to_string(),
          std::to_string(side.n),
          std::to_string(side.a),
          std::string(side.links.n().digits.view()),
          std::string(side.links.a().digits.view()),
          blank_separated(side.open),
          blank_separated(side.report_open),
          side.achieved_mhz.to_string(),
          warning_codes(channel.warnings, side.side),
          warning_texts(channel.warnings, side.side)};
}

std::string channel_csv(const Channel& channel) {
  return csv_line(channel_csv_header()) + csv_line(channel_csv_fields(channel, channel.transmit)) +
         csv_line(channel_csv_fields(channel, channel.receive));
}

}  // namespace varn
