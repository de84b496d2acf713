#include "calc/plan/plan_summary.hpp"

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace varn {
namespace {

ExactDecimal khz(const char* text) {
  return ExactDecimal::from_text(text).value_or(ExactDecimal{});
}

// The extreme of a side as the decimals alone find it: its frequency and the locations
// that have it, in the order of the plan.
struct Extreme {
  std::optional<ExactDecimal> khz;
  std::vector<std::int64_t> locations;
};

void note(Extreme& extreme, const ExactDecimal& value, std::int64_t location, bool lowest) {
  if (extreme.khz) {
    const std::strong_ordering order = value <=> *extreme.khz;
    if (std::is_eq(order)) {
      extreme.locations.push_back(location);
      return;
    }
    if (lowest ? std::is_gt(order) : std::is_lt(order)) return;
  }
  extreme.khz = value;
  extreme.locations.assign(1, location);
}

void expect_extreme(const std::optional<SynthExtreme>& got, const Extreme& want,
                    const std::string& what) {
  ASSERT_TRUE(got.has_value()) << what;
  EXPECT_EQ(got->synth_khz, *want.khz) << what;
  std::vector<std::int64_t> locations;
  for (const PlanChannelName& channel : got->channels) locations.push_back(channel.location);
  EXPECT_EQ(locations, want.locations) << what;
}

// The extremes a summary keeps are those the decimals alone find, whether the sides are
// whole hertz (told by whole numbers) or not: parts of a hertz, below zero, beyond 64 bits,
// zero; ties among them, and extremes that are not whole hertz while others are.
TEST(PlanSummary, ExtremesAreThoseOfTheDecimals) {
  const std::vector<ExactDecimal> values{khz("440012.5"),
                                         khz("440012.5001"),
                                         khz("440012.4999"),
                                         khz("418600"),
                                         khz("468587.5"),
                                         khz("468587.5"),
                                         khz("-21400"),
                                         khz("0"),
                                         khz("1D+30"),
                                         khz("1D+30"),
                                         khz("-1D+30"),
                                         khz("0.001"),
                                         khz("0.0005"),
                                         khz("9223372036854775.807"),
                                         khz("9223372036854775.808"),
                                         khz("418599.999"),
                                         khz("418600.0001"),
                                         khz("468587.501")};
  std::mt19937 random(20261227);
  for (int plan = 0; plan < 200; ++plan) {
    PlanSummary summary;
    Extreme tx_lowest, tx_highest, rx_lowest, rx_highest;
    const int rows = 1 + static_cast<int>(random() % 60);
    for (int row = 0; row < rows; ++row) {
      Channel channel;
      // Most sides from a few values, so that they tie; now and then any of the list.
      const auto pick = [&] {
        return random() % 4 == 0 ? values[random() % values.size()] : values[random() % 3];
      };
      channel.transmit.synth_khz = pick();
      channel.receive.synth_khz = pick();
      const PlanChannelName name{row, "ch " + std::to_string(row)};
      summary.add_channel(name, channel, {});
      note(tx_lowest, channel.transmit.synth_khz, row, true);
      note(tx_highest, channel.transmit.synth_khz, row, false);
      note(rx_lowest, channel.receive.synth_khz, row, true);
      note(rx_highest, channel.receive.synth_khz, row, false);
    }
    const std::string what = "plan " + std::to_string(plan);
    expect_extreme(summary.transmit().lowest, tx_lowest, what + ", transmit lowest");
    expect_extreme(summary.transmit().highest, tx_highest, what + ", transmit highest");
    expect_extreme(summary.receive().lowest, rx_lowest, what + ", receive lowest");
    expect_extreme(summary.receive().highest, rx_highest, what + ", receive highest");
  }
}

}  // namespace
}  // namespace varn
