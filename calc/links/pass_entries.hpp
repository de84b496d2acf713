#pragma once
// The entries of one pass as the dialogue settles them: an entry of 0 takes its
// default, and the transmit frequency and the step choose the calculation mode.
// The dialogue and the subcommands settle entries here alike, so that a subcommand
// computes exactly the pass the dialogue would have had.

#include "calc/links/link_chart.hpp"

namespace varn {

// An IF entry of 0 stands for 10.7 MHz as a single-precision value, not the double 10.7.
inline constexpr double default_if_mhz = 10.69999980926513671875;
inline constexpr double default_step_khz = 5;
// Transmit frequencies from here on are HighBand; the IF and the step are not asked.
inline constexpr double high_band_from_mhz = 200;
inline constexpr double step_6k25_khz = 6.25;

[[nodiscard]] constexpr bool is_high_band(double tx_mhz) { return tx_mhz >= high_band_from_mhz; }

struct SettledPass {
  PassInputs inputs;
  Mode mode = Mode::HighBand;
};

// `typed` holds the entries as typed (0 where the operator entered 0). In HighBand the
// IF and the step are not asked, so they come back as 0 whatever was typed.
[[nodiscard]] SettledPass settle_pass(const PassInputs& typed);

}  // namespace varn
