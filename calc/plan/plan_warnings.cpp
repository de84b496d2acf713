#include "calc/plan/plan_warnings.hpp"

#include <string>

#include "calc/links/exact_decimal.hpp"

namespace varn {

namespace {

std::string mhz_text(double mhz) { return ExactDecimal::from_shortest(mhz).to_string() + " MHz"; }

}  // namespace

std::optional<ChannelWarning> band_warning(Side side, double mhz, const FrequencyBand& band) {
  if (mhz >= band.low_mhz && mhz <= band.high_mhz) return std::nullopt;
  return ChannelWarning{side, plan_warning_code::band,
                        std::string(side_name(side)) + " " + mhz_text(mhz) +
                            " lies outside the band " + mhz_text(band.low_mhz) + " to " +
                            mhz_text(band.high_mhz)};
}

ChannelWarning receive_only_warning(double rx_mhz) {
  return ChannelWarning{Side::Receive, plan_warning_code::receive_only,
                        "the channel does not transmit (Duplex off): receive " + mhz_text(rx_mhz) +
                            " only, its receive side charted"};
}

ChannelWarning duplicate_location_warning(std::int64_t location, std::size_t nth,
                                          std::size_t rows) {
  std::string text = "Location " + std::to_string(location) + " is given to " +
                     std::to_string(rows) + " rows: CHIRP keeps ";
  text += nth == rows ? "this one, the last" : "only the last";
  return ChannelWarning{std::nullopt, plan_warning_code::duplicate_location, std::move(text)};
}

}  // namespace varn
