#pragma once
// The records of one pass: what the operator entered, the calculation mode, and the
// programming links worked out for the transmit and the receive side.

#include <cstdint>

#include "calc/links/bit_string.hpp"

namespace varn {

struct PassInputs {
  double tx_mhz = 0;    // transmit frequency
  double rx_mhz = 0;    // receive frequency
  double if_mhz = 0;    // receiver intermediate frequency (low band only)
  double step_khz = 0;  // channel step, the "division ratio" (low band only)
};

enum class Mode { HighBand, Step5k, Step6k25 };

enum class Side { Transmit, Receive };

struct LinkSide {
  BitString n_bits;    // 10 digits, N9 first
  BitString a_bits;    // 6 digits, A5 first
  double a_value = 0;  // the A count before conversion; set in the low-band modes only
  // A count beyond what its links hold, so that they all read 1 (in HighBand the one
  // 16-bit count sets both).
  bool n_saturated = false;
  bool a_saturated = false;
  // The whole numbers the N and A digits stand for, as the chart found them: a plan
  // takes every side's counts, which are then not read back from the digits.
  std::uint32_t n_count = 0;
  std::uint32_t a_count = 0;
};

struct LinkChart {
  LinkSide transmit;
  LinkSide receive;
};

}  // namespace varn
