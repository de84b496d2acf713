#pragma once
// The warnings a channel plan adds to those of each channel:
//   band          a side's frequency outside the band given for that side
//   receive-only  a channel that does not transmit (CHIRP Duplex "off"): its receive
//                 side alone is charted; --strict does not count it
//   duplicate-location  a CHIRP Location that another row gives too

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/channel/channel_warnings.hpp"

namespace varn {

namespace plan_warning_code {
inline constexpr std::string_view band = "band";
inline constexpr std::string_view receive_only = "receive-only";
inline constexpr std::string_view duplicate_location = "duplicate-location";
}  // namespace plan_warning_code

// A side's band, both ends included.
struct FrequencyBand {
  double low_mhz = 0;
  double high_mhz = 0;
};

// `band` when `mhz` lies outside the band, else nothing.
[[nodiscard]] std::optional<ChannelWarning> band_warning(Side side, double mhz,
                                                         const FrequencyBand& band);

[[nodiscard]] ChannelWarning receive_only_warning(double rx_mhz);

// `duplicate-location` of the `nth` (from 1) of the `rows` rows that give `location`.
[[nodiscard]] ChannelWarning duplicate_location_warning(std::int64_t location, std::size_t nth,
                                                        std::size_t rows);

}  // namespace varn
