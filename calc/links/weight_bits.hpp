#pragma once
// Turning a count into a fixed-width text of "1" and "0" by subtracting halving
// weights: digit k of a table weighs start_weight / 2^k.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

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
  // The whole number the digits stand for (count_of of them), so that it is not read
  // back from them.
  std::uint32_t count = 0;
};

// The digits of `value` and the rest below the last weight. Defined here, so that the
// last weight of a table the caller names is worked out when the program is built.
[[nodiscard]] inline WeightBits to_weight_bits(double value, const WeightTable& table);
// The same digit by digit, each remainder evaluated in extended precision and stored:
// the calculator's own steps, which to_weight_bits takes for a count beyond the table
// (saturated), below 0 or not a number, and short-cuts where it gives the same.
[[nodiscard]] WeightBits to_weight_bits_by_steps(double value, const WeightTable& table);

namespace weight_bits_detail {

inline constexpr int widest_quick_table = 32;  // digits of a count that fits 32 bits

// The last weight of a table whose every whole multiple below the start weight is a
// double, so exact (the odd part of the start weight's significand and the count of
// digits fit 53 bits together, as 125 and 10 do for 256000 in 10 digits); else 0.
constexpr double exact_unit(const WeightTable& table) {
  if (!(table.start_weight > 0) || table.digits <= 0 || table.digits > widest_quick_table) return 0;
  // Halved exactly while normal: a unit below that is left to the steps.
  const double unit = table.start_weight / static_cast<double>(std::uint64_t{1} << table.digits);
  if (!(unit >= std::numeric_limits<double>::min() && unit <= std::numeric_limits<double>::max()))
    return 0;
  constexpr int significand_bits = std::numeric_limits<double>::digits;  // 53
  const auto raw = std::bit_cast<std::uint64_t>(unit);
  const std::uint64_t significand = (raw & ((std::uint64_t{1} << (significand_bits - 1)) - 1)) |
                                    (std::uint64_t{1} << (significand_bits - 1));
  const std::uint64_t odd = significand >> std::countr_zero(significand);
  return static_cast<int>(std::bit_width(odd)) + table.digits <= significand_bits ? unit : 0;
}

}  // namespace weight_bits_detail

inline WeightBits to_weight_bits(double value, const WeightTable& table) {
  // A value from 0 up to below the start weight, as every count in range is: each
  // subtraction takes a weight at most the remainder and above half of it, so it is
  // exact (Sterbenz), and the digits come to the whole number of last weights in the
  // value, in binary, with the rest of the value exact beside it. That whole number is
  // found by one division, where its multiples of the last weight are exact.
  const double unit = weight_bits_detail::exact_unit(table);
  if (!(value >= 0 && value < table.start_weight) || unit == 0) {
    return to_weight_bits_by_steps(value, table);
  }
  auto count = static_cast<std::uint64_t>(value / unit);
  // The quotient is rounded, never below a whole number it reaches, but up to the next
  // one from just below it.
  if (static_cast<double>(count) * unit > value) --count;
  return WeightBits{BitString::of_low_bits(static_cast<std::uint32_t>(count),
                                           static_cast<std::size_t>(table.digits)),
                    value - static_cast<double>(count) * unit, false,
                    static_cast<std::uint32_t>(count)};
}

// The A digits the printed report shows for one side: the screen's in HighBand; in the
// low band the A count converted again with the table the step alone picks.
[[nodiscard]] BitString report_a_bits(const PassInputs& inputs, Mode mode, const LinkSide& side);

// The table a low-band chart converts its A counts with: A5k in Step5k, A6k25 in Step6k25.
[[nodiscard]] const WeightTable& chart_a_table(Mode mode);
// Whether report_a_bits of a chart's side are the chart's own A digits: in HighBand, and
// where the step picks the table of the mode (the report converts the same count with it).
[[nodiscard]] bool report_converts_as_chart(const PassInputs& inputs, Mode mode);

}  // namespace varn
