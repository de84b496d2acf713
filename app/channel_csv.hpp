#pragma once
// A channel as CSV: a header row, then one row per side with the fields of the JSON
// object (mode, tx_mhz, rx_mhz, if_mhz, step_khz, side, synth_khz, n, a, n_bits,
// a_bits, open, report_open, achieved_mhz, warnings, warning_texts). Link names and
// warning codes are separated by blanks within their field, warning texts by "; ";
// an IF or a step not used is empty.

#include <string>
#include <string_view>
#include <vector>

#include "calc/channel.hpp"

namespace varn {

[[nodiscard]] std::vector<std::string> channel_csv_header();
// The codes of a side's warnings and of those about the entries, which hold for both
// sides: "off-raster report-differs".
[[nodiscard]] std::string warning_codes(const std::vector<ChannelWarning>& warnings, Side side);
// The texts of the same warnings, each as warning_text() gives it, separated by "; ".
[[nodiscard]] std::string warning_texts(const std::vector<ChannelWarning>& warnings, Side side);
[[nodiscard]] std::vector<std::string> channel_csv_fields(const Channel& channel,
                                                          const ChannelSide& side);

// A field as CSV has it: quoted (by the CSV library) only where it must be.
[[nodiscard]] std::string csv_field(std::string_view field);
// One CSV line of fields, each as csv_field() gives it.
[[nodiscard]] std::string csv_line(const std::vector<std::string>& fields);

[[nodiscard]] std::string channel_csv(const Channel& channel);

}  // namespace varn
