#pragma once
// The columns of CHIRP's generic CSV, as CHIRP writes them since 2023 (21 columns;
// files saved before have 18, without RxDtcsCode, CrossMode and Power), and what CHIRP
// writes in a column of a channel that says nothing about it.

#include <array>
#include <cstddef>
#include <string_view>

namespace varn::chirp {

inline constexpr std::array<std::string_view, 21> columns{
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

// Where a column stands in `columns`.
enum Column : std::size_t {
  location,
  name,
  frequency,
  duplex,
  offset,
  tone,
  r_tone_freq,
  c_tone_freq,
  dtcs_code,
  dtcs_polarity,
  rx_dtcs_code,
  cross_mode,
  mode,
  tstep,
  skip,
  power,
  comment,
  urcall,
  rpt1call,
  rpt2call,
  dvcode,
};

// CHIRP's own values for a new channel (its memory's defaults), by column; Location,
// Name, Frequency, Duplex and Offset are always the channel's.
inline constexpr std::array<std::string_view, 21> defaults{
    "",           "",   "",     "", "", "", "88.5", "88.5", "023", "NN", "023",
    "Tone->Tone", "FM", "5.00", "", "", "", "",     "",     "",    ""};

}  // namespace varn::chirp
