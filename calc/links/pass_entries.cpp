/*
 * Settles one pass in order: receive falls back to transmit, and HighBand returns before the IF
 * and step defaults apply.
 */
#include "calc/links/pass_entries.hpp"

namespace varn {

SettledPass settle_pass(const PassInputs& typed) {
  SettledPass pass;
  PassInputs& in = pass.inputs;
  in.tx_mhz = typed.tx_mhz;
  in.rx_mhz = typed.rx_mhz == 0 ? typed.tx_mhz : typed.rx_mhz;
  if (is_high_band(in.tx_mhz)) {
    pass.mode = Mode::HighBand;
    return pass;
  }
  in.if_mhz = typed.if_mhz == 0 ? default_if_mhz : typed.if_mhz;
  in.step_khz = typed.step_khz == 0 ? default_step_khz : typed.step_khz;
  // Only exactly 6.25 gives Step6k25; a typed 12.5 runs as Step5k.
  pass.mode = in.step_khz == step_6k25_khz ? Mode::Step6k25 : Mode::Step5k;
  return pass;
}

}  // namespace varn
