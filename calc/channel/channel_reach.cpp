#include "calc/channel/channel_reach.hpp"

#include "calc/links/link_reach.hpp"
#include "console/number/number_slips.hpp"

namespace varn {

namespace {

constexpr std::uint32_t far_beyond_factor = 2;
constexpr int mhz_per_khz_power = -3;
constexpr int mhz_per_hz_power = -6;
// A slip of units is named only when it gives a frequency a two-way radio has: 10 MHz
// and more (1638.4 is no 1.6384 MHz typed in kHz).
const ExactDecimal lowest_radio_mhz = ExactDecimal::from_integer(10);
// Longer than this, the exact digits of the value say less than the text typed (1E300).
constexpr std::size_t longest_value_text = 24;

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

// The highest a side reaches, in binary floating point: close enough to tell a
// frequency well inside it (every channel of a real plan) without the exact decimals.
double reach_estimate_mhz(const SettledPass& pass, Side side) {
  const PassInputs& inputs = pass.inputs;
  double n_unit_khz = 250;
  double a_unit_khz = 6.25;
  double offset_khz = inputs.if_mhz * 1000;
  switch (pass.mode) {
    case Mode::HighBand:
      n_unit_khz = 800;
      a_unit_khz = 12.5;
      offset_khz = 21400;
      break;
    case Mode::Step5k:
      n_unit_khz = 200;
      a_unit_khz = inputs.step_khz;
      break;
    case Mode::Step6k25:
      break;
  }
  const double synth_khz = n_unit_khz * 1023 + a_unit_khz * 63;
  return (side == Side::Receive ? synth_khz + offset_khz : synth_khz) / 1000;
}

}  // namespace

std::optional<ReachFault> reach_fault(const SettledPass& pass, Side side) {
  const PassInputs& inputs = pass.inputs;
  // Well inside the reach (at most 1.9 times it, against the 2 of a fault) there is no
  // fault, whatever the last bits of the estimate.
  const double asked_mhz = side == Side::Transmit ? inputs.tx_mhz : inputs.rx_mhz;
  const double estimate = reach_estimate_mhz(pass, side);
  if (estimate > 0 && asked_mhz <= 1.9 * estimate && (side == Side::Receive || asked_mhz >= 0)) {
    return std::nullopt;
  }
  const ExactDecimal asked =
      ExactDecimal::from_shortest(side == Side::Transmit ? inputs.tx_mhz : inputs.rx_mhz);
  return reach_fault(side, asked, highest_reach_mhz(pass.mode, side, channel_terms(inputs)));
}

std::optional<ReachFault> reach_fault(Side side, const ExactDecimal& asked_mhz,
                                      const ExactDecimal& reach_mhz) {
  const bool below_zero = side == Side::Transmit && asked_mhz.is_negative();
  if (!below_zero && asked_mhz <= reach_mhz.times(far_beyond_factor)) return std::nullopt;
  return ReachFault{side, asked_mhz, reach_mhz};
}

std::string reach_fault_text(const ReachFault& fault, std::string_view typed) {
  std::string asked = fault.asked_mhz.to_string();
  if (asked.size() > longest_value_text && !trimmed(typed).empty()) asked = trimmed(typed);
  asked += " MHz";
  if (fault.asked_mhz.is_negative()) {
    return asked + " is below zero: no link setting transmits there";
  }
  std::string out =
      asked + " is beyond what the links reach (" + fault.reach_mhz.to_string() + " MHz)";
  const auto within_reach = [&](int power) {
    const ExactDecimal mhz = fault.asked_mhz.shifted(power);
    return mhz >= lowest_radio_mhz && mhz <= fault.reach_mhz;
  };
  if (has_blank_between_digits(typed)) {
    out += ": '" + std::string(typed) +
           "' has a blank inside, read as nothing (a thousands "
           "separator?)";
  } else if (within_reach(mhz_per_khz_power)) {
    out += ": kHz typed for MHz?";
  } else if (within_reach(mhz_per_hz_power)) {
    out += ": Hz typed for MHz?";
  }
  return out;
}

}  // namespace varn
