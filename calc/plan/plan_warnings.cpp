/*
 * Builds the plan's own warnings without keeping any state, so the caller must have counted a
 * Location's rows before it asks for that warning.
 */
#include "calc/plan/plan_warnings.hpp"

#include <cstddef>
#include <string>
#include <utility>

#include "calc/links/exact_decimal.hpp"

namespace varn {

namespace {

// The receive-only text with a frequency of any length: sized once.
constexpr std::size_t receive_only_text_room = 128;

std::string mhz_text(double mhz) { return ExactDecimal::from_shortest(mhz).to_string() + " MHz"; }

}  // namespace

std::optional<ChannelWarning> band_warning(Side side, double mhz, const FrequencyBand& band) {
  // A NaN fails both comparisons and so gets the warning; with a band of 144 to 146, 146 passes
  // and 146.005 does not.
  if (mhz >= band.low_mhz && mhz <= band.high_mhz) return std::nullopt;
  return ChannelWarning{side, plan_warning_code::band,
                        std::string(side_name(side)) + " " + mhz_text(mhz) +
                            " lies outside the band " + mhz_text(band.low_mhz) + " to " +
                            mhz_text(band.high_mhz)};
}

ChannelWarning receive_only_warning(double rx_mhz) {
  // Written into one text, sized once: every Duplex off row of a plan has it.
  std::string text;
  text.reserve(receive_only_text_room);
  text += "the channel does not transmit (Duplex off): receive ";
  ExactDecimal::from_shortest(rx_mhz).append_to(text);
  text += " MHz only, its receive side charted";
  // The side is set, yet this code does not keep it out of PlanSummary's extremes, as negative and
  // saturated do.
  return ChannelWarning{Side::Receive, plan_warning_code::receive_only, std::move(text)};
}

ChannelWarning duplicate_location_warning(std::int64_t location, std::size_t nth,
                                          std::size_t rows) {
  std::string text = "Location " + std::to_string(location) + " is given to " +
                     std::to_string(rows) + " rows: CHIRP keeps ";
  // With 3 rows, nth 3 reads "this one, the last", while 1 and 2 read "only the last".
  text += nth == rows ? "this one, the last" : "only the last";
  return ChannelWarning{std::nullopt, plan_warning_code::duplicate_location, std::move(text)};
}

}  // namespace varn
