#pragma once
// The frequency a side's links really give, worked out exactly in decimal from the
// counts N and A, so that it can be set beside the frequency asked to the hertz:
//   HighBand  (64 N + A) x 12.5 kHz, plus 21.4 MHz on the receive side;
//   Step5k    N x 200 kHz + A x step;
//   Step6k25  N x 250 kHz + A x 6.25 kHz;
// and in the low band the IF on top on the receive side.
// Example: HighBand transmit N 562, A 33 gives 36001 x 12.5 kHz = 450.0125 MHz.

#include <cstdint>

#include "calc/links/exact_decimal.hpp"
#include "calc/links/link_chart.hpp"

namespace varn {

// The IF and the step as decimals: each double read as the shortest decimal that
// gives it back (the text typed), except that the default IF, held as the
// single-precision 10.7, means 10.7.
struct ChannelTerms {
  ExactDecimal if_mhz;
  ExactDecimal step_khz;
};

[[nodiscard]] ChannelTerms channel_terms(const PassInputs& inputs);

// The kHz that one N count and one A count stand for: HighBand 800 and 12.5 (the
// count 64 N + A in 12.5 kHz steps), Step5k 200 and the step, Step6k25 250 and 6.25.
[[nodiscard]] ExactDecimal n_unit_khz(Mode mode);
[[nodiscard]] ExactDecimal a_unit_khz(Mode mode, const ExactDecimal& step_khz);

// The synthesizer frequency the counts give, in kHz.
[[nodiscard]] ExactDecimal links_synth_khz(Mode mode, std::uint32_t n, std::uint32_t a,
                                           const ExactDecimal& step_khz);

// Whether the counts give `synth_khz` (links_synth_khz of them equals it): in HighBand
// and Step6k25 without making the sum, as a plan asks of every side.
[[nodiscard]] bool links_give_khz(Mode mode, std::uint32_t n, std::uint32_t a,
                                  const ExactDecimal& step_khz, const ExactDecimal& synth_khz);

// What lies between the synthesizer and the receive frequency, in kHz: 21.4 MHz in
// HighBand, the IF in the low band.
[[nodiscard]] ExactDecimal receive_offset_khz(Mode mode, const ExactDecimal& if_mhz);

// The synthesizer frequency a side is asked for, in kHz: the transmit frequency, or the
// receive frequency less the offset above (the receive side's apart). Inline for the
// transmit side, a shift of the point that every channel of a plan takes.
[[nodiscard]] ExactDecimal asked_receive_synth_khz(Mode mode, const ExactDecimal& asked_mhz,
                                                   const ChannelTerms& terms);
[[nodiscard]] inline ExactDecimal asked_synth_khz(Mode mode, Side side,
                                                  const ExactDecimal& asked_mhz,
                                                  const ChannelTerms& terms) {
  constexpr int khz_per_mhz_power = 3;  // 1 MHz = 10^3 kHz
  if (side == Side::Transmit) return asked_mhz.shifted(khz_per_mhz_power);
  return asked_receive_synth_khz(mode, asked_mhz, terms);
}

// The frequency the counts give on that side, in MHz.
[[nodiscard]] ExactDecimal achieved_mhz(Mode mode, Side side, std::uint32_t n, std::uint32_t a,
                                        const ChannelTerms& terms);
// The same from the synthesizer frequency the counts give (links_synth_khz).
[[nodiscard]] ExactDecimal achieved_mhz(Mode mode, Side side, const ExactDecimal& links_khz,
                                        const ChannelTerms& terms);

}  // namespace varn
