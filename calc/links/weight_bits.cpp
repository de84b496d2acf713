#include "calc/links/weight_bits.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "console/number/extended.hpp"

namespace varn {

namespace {

constexpr int widest_quick_table = 32;  // digits of a count that fits 32 bits

// The last weight of a table whose every whole multiple below the start weight is a
// double, so exact (the odd part of the start weight's significand and the count of
// digits fit 53 bits together, as 125 and 10 do for 256000 in 10 digits); else 0.
double exact_unit(const WeightTable& table) {
  if (!(table.start_weight > 0) || table.digits <= 0 || table.digits > widest_quick_table) return 0;
  // Halved exactly while normal: a unit below that is left to the steps.
  const double unit = table.start_weight / static_cast<double>(std::uint64_t{1} << table.digits);
  if (!std::isnormal(unit)) return 0;
  constexpr int significand_bits = std::numeric_limits<double>::digits;  // 53
  const auto raw = std::bit_cast<std::uint64_t>(unit);
  const std::uint64_t significand = (raw & ((std::uint64_t{1} << (significand_bits - 1)) - 1)) |
                                    (std::uint64_t{1} << (significand_bits - 1));
  const std::uint64_t odd = significand >> std::countr_zero(significand);
  return static_cast<int>(std::bit_width(odd)) + table.digits <= significand_bits ? unit : 0;
}

// The table the report converts a low-band A count with: the step's alone.
const WeightTable& report_a_table(double step_khz) { return step_khz == 5 ? A5k : A6k25; }

}  // namespace

WeightBits to_weight_bits(double value, const WeightTable& table) {
  // A value from 0 up to below the start weight, as every count in range is: each
  // subtraction takes a weight at most the remainder and above half of it, so it is
  // exact (Sterbenz), and the digits come to the whole number of last weights in the
  // value, in binary, with the rest of the value exact beside it. That whole number is
  // found by one division, where its multiples of the last weight are exact.
  const double unit = exact_unit(table);
  if (!(value >= 0 && value < table.start_weight) || unit == 0) {
    return to_weight_bits_by_steps(value, table);
  }
  auto count = static_cast<std::uint64_t>(value / unit);
  // The quotient is rounded, never below a whole number it reaches, but up to the next
  // one from just below it.
  if (static_cast<double>(count) * unit > value) --count;
  return WeightBits{BitString::of_low_bits(static_cast<std::uint32_t>(count),
                                           static_cast<std::size_t>(table.digits)),
                    value - static_cast<double>(count) * unit, false};
}

WeightBits to_weight_bits_by_steps(double value, const WeightTable& table) {
  WeightBits out{{}, value, value >= table.start_weight};
  double weight = table.start_weight;
  for (int k = 0; k < table.digits; ++k) {
    weight /= 2;  // every weight is an exact binary fraction
    if (out.remainder >= weight) {
      out.bits.push_back('1');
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
