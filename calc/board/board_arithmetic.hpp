#pragma once
// One side of a channel on a board, both ways, by the rules of board.hpp: from the
// frequency asked to the count, the fields' digits and the frequency they give back
// (set_side), and from a board's digits to the counts and the frequency (read_side).
// Example: on the `default` board's HighBand, transmit 450.0125 MHz is the count
// 36001 = 64 x 562 + 33: N 1000110010, A 100001, giving back 450.0125 MHz.

#include <cstdint>
#include <optional>
#include <string>

#include "calc/board/board.hpp"
#include "calc/links/bit_string.hpp"
#include "calc/links/exact_decimal.hpp"
#include "calc/links/link_chart.hpp"

namespace varn {

// One field as set for a count (rule 4, 5).
struct FieldSetting {
  BitString digits;          // as on the board: coded and inverted
  std::int64_t count = 0;    // the count these digits give back: the value plus the base
  ExactDecimal asked_count;  // the count of rule 3, whatever the field holds
  bool saturated = false;    // beyond the field: all ones, or all nines in BCD
  bool negative = false;     // below zero: all zeros
};

struct SideSetting {
  // f_s in kHz: exact, or to the microhertz when the multiplier leaves no finite decimal.
  ExactDecimal synth_khz;
  bool synth_negative = false;  // f_s below zero: every field all zeros
  FieldSetting n;
  std::optional<FieldSetting> a;  // with a modulus
  ExactDecimal count;             // the count the digits give: P N + A, or N
  ExactDecimal achieved_mhz;      // the frequency they give (rule 7)
};

// The IF a receive side takes: the mode's own when it has one, else `given_if_mhz`.
[[nodiscard]] ExactDecimal side_if_mhz(const SideConversion& conversion,
                                       const ExactDecimal& given_if_mhz);

[[nodiscard]] SideSetting set_side(const BoardMode& mode, Side side, const ExactDecimal& asked_mhz,
                                   const ExactDecimal& given_if_mhz);

// The highest frequency a side's links give in the mode: every field at the largest
// value it holds, plus its base.
[[nodiscard]] ExactDecimal highest_reach_mhz(const BoardMode& mode, Side side,
                                             const ExactDecimal& given_if_mhz);

// What a board's digits give (rule 7).
struct SideReading {
  std::string error;  // not empty: a BCD digit above 9, naming its links
  std::int64_t n = 0;
  std::int64_t a = 0;  // 0 without an A field
  ExactDecimal count;
  ExactDecimal synth_khz;  // count x reference
  ExactDecimal achieved_mhz;
};

// `a_digits` empty without an A field; both as long as the mode's fields.
[[nodiscard]] SideReading read_side(const BoardMode& mode, Side side, const BitString& n_digits,
                                    const BitString& a_digits, const ExactDecimal& given_if_mhz);

}  // namespace varn
