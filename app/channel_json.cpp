/*
 * Builds the JSON object of one channel and its printed text. The mode and the entries come from
 * the pass, and both sides go through the same helper, so "transmit" and "receive" have the same
 * keys. Frequencies are written as strings by the number formatters, not as JSON numbers.
 */
#include "app/channel_json.hpp"

#include "app/number_text.hpp"

namespace varn {
namespace {

Json side_json(const ChannelSide& side) {
  Json out;
  out["synth_khz"] = side.synth_khz.to_string();
  out["n"] = side.n;
  out["a"] = side.a;
  out["n_bits"] = std::string(side.n_bits.view());
  out["a_bits"] = std::string(side.a_bits.view());
  out["open"] = names_json(side.open);
  out["report_open"] = names_json(side.report_open);
  out["achieved_mhz"] = side.achieved_mhz.to_string();
  return out;
}

}  // namespace

Json names_json(const std::vector<std::string_view>& names) {
  // Starting from an array makes an empty list come out as [], where a default Json would be null.
  Json out = Json::array();
  for (std::string_view name : names) out.push_back(std::string(name));
  return out;
}

Json entry_json(Mode mode, double value) {
  // In the high band the IF and the step are null, whatever value the pass holds.
  if (mode == Mode::HighBand) return nullptr;
  return number_text(value);
}

Json warnings_json(const std::vector<ChannelWarning>& warnings) {
  Json out = Json::array();
  for (const ChannelWarning& warning : warnings) {
    Json item;
    // A warning that belongs to no side keeps the key with null, so each item has the same three
    // keys.
    item["side"] = warning.side ? Json(std::string(side_name(*warning.side))) : Json(nullptr);
    item["code"] = std::string(warning.code);
    item["text"] = warning.text;
    out.push_back(std::move(item));
  }
  return out;
}

Json channel_json(const Channel& channel) {
  const PassInputs& inputs = channel.pass.inputs;
  const Mode mode = channel.pass.mode;
  Json out;
  out["mode"] = std::string(mode_name(mode));
  out["tx_mhz"] = number_text(inputs.tx_mhz);
  out["rx_mhz"] = number_text(inputs.rx_mhz);
  out["if_mhz"] = entry_json(mode, inputs.if_mhz);
  out["step_khz"] = entry_json(mode, inputs.step_khz);
  out["transmit"] = side_json(channel.transmit);
  out["receive"] = side_json(channel.receive);
  out["warnings"] = warnings_json(channel.warnings);
  return out;
}

// dump(2) indents by two blanks and ends without a newline, so one is added.
std::string json_text(const Json& object) { return object.dump(2) + "\n"; }

}  // namespace varn
