#include "calc/links/weight_bits.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/number/extended.hpp"

namespace varn {

namespace {

// The table the report converts a low-band A count with: the step's alone.
const WeightTable& report_a_table(double step_khz) { return step_khz == 5 ? A5k : A6k25; }

}  // namespace

WeightBits to_weight_bits_by_steps(double value, const WeightTable& table) {
  WeightBits out{{}, value, value >= table.start_weight};
  double weight = table.start_weight;
  for (int k = 0; k < table.digits; ++k) {
    weight /= 2;  // every weight is an exact binary fraction
    out.count *= 2;
    if (out.remainder >= weight) {
      out.bits.push_back('1');
      ++out.count;
      // Evaluated in extended precision and stored, like every calculator expression.
      out.remainder =
          (Extended::from_double(out.remainder) - Extended::from_double(weight)).to_double();
    } else {
      out.bits.push_back('0');
    }
  }
  return out;
}

// The report converts the A count again and picks the table by the step alone, so a
// step other than 5 or 6.25 prints other A digits than the screen shows.
BitString report_a_bits(const PassInputs& inputs, Mode mode, const LinkSide& side) {
  if (mode == Mode::HighBand) return side.a_bits;
  return to_weight_bits(side.a_value, report_a_table(inputs.step_khz)).bits;
}

const WeightTable& chart_a_table(Mode mode) { return mode == Mode::Step5k ? A5k : A6k25; }

bool report_converts_as_chart(const PassInputs& inputs, Mode mode) {
  return mode == Mode::HighBand || &report_a_table(inputs.step_khz) == &chart_a_table(mode);
}

}  // namespace varn
