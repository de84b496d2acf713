#pragma once
// What heads every page a technician may keep: where the channels came from and when
// they were worked out, and the setting they were worked out with, so that a sheet
// for a 21.4 MHz IF radio cannot be taken for one of 10.7.

#include <ctime>
#include <optional>
#include <string>

#include "calc/channel/channel.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {

struct PaperHeading {
  std::string source;       // the file's own name ("radio.csv"), or "standard input"
  std::string source_path;  // where it is (absolute); empty when there is no such file
  std::string date;         // ISO 8601, "2024-05-01"
};

// The date of `when` as ISO 8601 (YYYY-MM-DD): in the local time zone, or in UTC.
[[nodiscard]] std::string iso_date(std::time_t when, bool utc);

// The line that says how the channels were worked out: the chart's mode line when
// they share one setting, else that mode, IF and step are given per channel.
[[nodiscard]] std::string setting_line(const std::optional<SettledPass>& shared);

// One channel's setting in a cell of `width` characters at most: "IF 21.4, step 5"
// (with "MHz" and "kHz" when they fit), "HighBand" above 200 MHz.
[[nodiscard]] std::string setting_cell(const SettledPass& pass, std::size_t width);
// The same of a channel, worked out on a board or not: on a board the IF (where it has
// one) and the step, its mode being in a column of its own.
[[nodiscard]] std::string setting_cell(const Channel& channel, std::size_t width);

}  // namespace varn
