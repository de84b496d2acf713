#pragma once
// Turning a count into a fixed-width text of "1" and "0" by subtracting halving
// weights: digit k of a table weighs start_weight / 2^k.

#include "calc/links/bit_string.hpp"
#include "calc/links/link_chart.hpp"

namespace varn {

struct WeightTable {
  double start_weight;
  int digits;
};

inline constexpr WeightTable W16{65536, 16};     // high band: whole 16-bit count
inline constexpr WeightTable N5k{1024, 10};      // 5 kHz mode: N count
inline constexpr WeightTable A5k{64, 6};         // 5 kHz mode: A count
inline constexpr WeightTable N6k25{256000, 10};  // 6.25 kHz mode: N count, input in kHz
inline constexpr WeightTable A6k25{400, 6};      // 6.25 kHz mode: A count, input in kHz

struct WeightBits {
  BitString bits;
  double remainder = 0;
  // The value was beyond what the digits hold (at or above the start weight): every
  // digit is 1 and the remainder keeps the excess.
  bool saturated = false;
};

[[nodiscard]] WeightBits to_weight_bits(double value, const WeightTable& table);
// The same digit by digit, each remainder evaluated in extended precision and stored:
// the calculator's own steps, which to_weight_bits takes for a count beyond the table
// (saturated), below 0 or not a number, and short-cuts where it gives the same.
[[nodiscard]] WeightBits to_weight_bits_by_steps(double value, const WeightTable& table);

// The A digits the printed report shows for one side: the screen's in HighBand; in the
// low band the A count converted again with the table the step alone picks.
[[nodiscard]] BitString report_a_bits(const PassInputs& inputs, Mode mode, const LinkSide& side);

// The table a low-band chart converts its A counts with: A5k in Step5k, A6k25 in Step6k25.
[[nodiscard]] const WeightTable& chart_a_table(Mode mode);
// Whether report_a_bits of a chart's side are the chart's own A digits: in HighBand, and
// where the step picks the table of the mode (the report converts the same count with it).
[[nodiscard]] bool report_converts_as_chart(const PassInputs& inputs, Mode mode);

}  // namespace varn
