#pragma once
// A channel as CSV: a header row, then one row per side with the fields of the JSON
// object (mode, tx_mhz, rx_mhz, if_mhz, step_khz, side, synth_khz, n, a, n_bits,
// a_bits, open, report_open, achieved_mhz, warnings). Link names and warning codes
// are separated by blanks within their field; an IF or a step not used is empty.

#include <string>
#include <vector>

#include "calc/channel.hpp"

namespace varn {

[[nodiscard]] std::vector<std::string> channel_csv_header();
// The codes of a side's warnings and of those about the entries, which hold for both
// sides: "off-raster report-differs".
[[nodiscard]] std::string warning_codes(const std::vector<ChannelWarning>& warnings, Side side);
[[nodiscard]] std::vector<std::string> channel_csv_fields(const Channel& channel,
                                                          const ChannelSide& side);

// One CSV line of fields. The fields the program writes hold no comma, quote or line
// end (numbers, digit texts, names and codes), so none needs quoting.
[[nodiscard]] std::string csv_line(const std::vector<std::string>& fields);

[[nodiscard]] std::string channel_csv(const Channel& channel);

}  // namespace varn
