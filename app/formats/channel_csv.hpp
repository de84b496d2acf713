#pragma once
// A channel as CSV: a header row, then one row per side with the fields of the JSON
// object (mode, tx_mhz, rx_mhz, if_mhz, step_khz, step_from, side, synth_khz, n, a, n_bits,
// a_bits, open, report_open, achieved_mhz, warnings, warning_texts). Link names and
// warning codes are separated by blanks within their field, warning texts by "; ";
// an IF or a step not used is empty. Worked out on a board, a row begins with "board"
// and has "count" after synth_khz; without an A field, a and a_bits are empty.

#include <string>
#include <string_view>
#include <vector>

#include "app/formats/csv_records.hpp"
#include "calc/channel/channel.hpp"

namespace varn {

[[nodiscard]] std::vector<std::string> channel_csv_header(bool board);
// The codes of a side's warnings and of those about the entries, which hold for both
// sides: "off-raster report-differs".
[[nodiscard]] std::string warning_codes(const std::vector<ChannelWarning>& warnings, Side side);
// The texts of the same warnings, each as warning_text() gives it, separated by "; ".
[[nodiscard]] std::string warning_texts(const std::vector<ChannelWarning>& warnings, Side side);
[[nodiscard]] std::vector<std::string> channel_csv_fields(const Channel& channel,
                                                          const ChannelSide& side);

[[nodiscard]] std::string channel_csv(const Channel& channel);

}  // namespace varn
