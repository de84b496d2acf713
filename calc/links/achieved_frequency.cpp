#include "calc/links/achieved_frequency.hpp"

#include <optional>

#include "calc/links/pass_entries.hpp"

namespace varn {
namespace {

constexpr int khz_per_mhz_power = 3;  // 1 MHz = 10^3 kHz

ExactDecimal khz(std::int64_t whole) { return ExactDecimal::from_integer(whole); }

// Made once: every side of every channel takes them.
const ExactDecimal high_band_n_khz = khz(800);
const ExactDecimal step_5k_n_khz = khz(200);
const ExactDecimal step_6k25_n_khz = khz(250);
const ExactDecimal high_band_a_khz = khz(125).shifted(-1);
const ExactDecimal step_6k25_a_khz = khz(625).shifted(-2);
const ExactDecimal high_band_offset_khz = khz(21400);
const ExactDecimal default_if_as_typed_mhz = khz(107).shifted(-1);

}  // namespace

ExactDecimal n_unit_khz(Mode mode) {
  switch (mode) {
    case Mode::HighBand:
      return high_band_n_khz;
    case Mode::Step5k:
      return step_5k_n_khz;
    case Mode::Step6k25:
      break;
  }
  return step_6k25_n_khz;
}

ExactDecimal a_unit_khz(Mode mode, const ExactDecimal& step_khz) {
  switch (mode) {
    case Mode::HighBand:
      return high_band_a_khz;
    case Mode::Step5k:
      return step_khz;
    case Mode::Step6k25:
      break;
  }
  return step_6k25_a_khz;
}

ChannelTerms channel_terms(const PassInputs& inputs) {
  ChannelTerms terms;
  // A HighBand pass has neither: both zero, as they are made.
  if (inputs.if_mhz == 0 && inputs.step_khz == 0) return terms;
  terms.if_mhz = inputs.if_mhz == default_if_mhz ? default_if_as_typed_mhz
                                                 : ExactDecimal::from_shortest(inputs.if_mhz);
  terms.step_khz = ExactDecimal::from_shortest(inputs.step_khz);
  return terms;
}

namespace {

// A sum of the counts in units of its smallest decimal: coefficient x 10^exponent.
struct ScaledSum {
  std::uint64_t coefficient = 0;
  int exponent = 0;
};

// Of fixed units the sum is a whole number of their smallest decimal, in 64 bits for any
// counts of 32: 800 N + 12.5 A is (8000 N + 125 A) tenths of a kHz. None in Step5k,
// whose A unit is the step.
std::optional<ScaledSum> fixed_units_sum(Mode mode, std::uint32_t n, std::uint32_t a) {
  const std::uint64_t big_n = n;
  const std::uint64_t big_a = a;
  switch (mode) {
    case Mode::HighBand:
      return ScaledSum{big_n * 8000 + big_a * 125, -1};
    case Mode::Step6k25:
      return ScaledSum{big_n * 25000 + big_a * 625, -2};
    case Mode::Step5k:
      break;
  }
  return std::nullopt;
}

}  // namespace

ExactDecimal links_synth_khz(Mode mode, std::uint32_t n, std::uint32_t a,
                             const ExactDecimal& step_khz) {
  if (const std::optional<ScaledSum> sum = fixed_units_sum(mode, n, a))
    return ExactDecimal::from_scaled(sum->coefficient, sum->exponent);
  return step_5k_n_khz.times(n) + step_khz.times(a);
}

bool links_give_khz(Mode mode, std::uint32_t n, std::uint32_t a, const ExactDecimal& step_khz,
                    const ExactDecimal& synth_khz) {
  if (const std::optional<ScaledSum> sum = fixed_units_sum(mode, n, a))
    return synth_khz.equals_scaled(sum->coefficient, sum->exponent);
  return links_synth_khz(mode, n, a, step_khz) == synth_khz;
}

ExactDecimal receive_offset_khz(Mode mode, const ExactDecimal& if_mhz) {
  return mode == Mode::HighBand ? high_band_offset_khz : if_mhz.shifted(khz_per_mhz_power);
}

ExactDecimal asked_receive_synth_khz(Mode mode, const ExactDecimal& asked_mhz,
                                     const ChannelTerms& terms) {
  // HighBand's offset is taken where it is kept, not copied.
  if (mode == Mode::HighBand) return asked_mhz.shifted(khz_per_mhz_power) - high_band_offset_khz;
  return asked_mhz.shifted(khz_per_mhz_power) - receive_offset_khz(mode, terms.if_mhz);
}

ExactDecimal achieved_mhz(Mode mode, Side side, std::uint32_t n, std::uint32_t a,
                          const ChannelTerms& terms) {
  return achieved_mhz(mode, side, links_synth_khz(mode, n, a, terms.step_khz), terms);
}

ExactDecimal achieved_mhz(Mode mode, Side side, const ExactDecimal& links_khz,
                          const ChannelTerms& terms) {
  if (side == Side::Transmit) return links_khz.shifted(-khz_per_mhz_power);
  if (mode == Mode::HighBand) return (links_khz + high_band_offset_khz).shifted(-khz_per_mhz_power);
  return (links_khz + receive_offset_khz(mode, terms.if_mhz)).shifted(-khz_per_mhz_power);
}

}  // namespace varn
