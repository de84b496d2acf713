#include "calc/links/divider_arithmetic.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/links/weight_bits.hpp"
#include "console/number/extended.hpp"
#include "console/run_failure.hpp"

namespace varn {
namespace {

constexpr double khz_per_mhz = 1000;
constexpr double high_band_step_khz = 12.5;
// The receive offset is the single-precision 21.4 times 1000, negated (exact in a
// double: 24 + 10 significant bits), so receive counts sit a hair above the whole count.
constexpr double high_band_rx_offset_khz = -21399.9996185302734375;
static_assert(high_band_rx_offset_khz == -static_cast<double>(21.4F) * 1000.0);
constexpr std::int32_t step5k_n_unit_khz = 200;
constexpr double hertz_per_khz = 1000;

Extended ext(double d) { return Extended::from_double(d); }

// The store to a double; the default argument names the store site as the trap's location.
double store(Extended value, CallSite where = CallSite::current()) {
  const double stored = value.to_double();
  if (!std::isfinite(stored)) raise_error(failure_text::overflow, where);
  return stored;
}

// f rounded to the nearest signed 32-bit whole kHz, ties to even.
std::int32_t whole_khz(Extended f_khz, CallSite where = CallSite::current()) {
  const std::optional<std::int32_t> rounded = f_khz.to_int32_nearest();
  if (!rounded) raise_error(failure_text::overflow, where);
  return *rounded;
}

// Nearest whole number, ties to even, at any magnitude: adding 2^63 leaves no fraction
// bits in the 64-bit significand, and from 2^63 on every value is already whole.
Extended nearest_integer(Extended x) {
  const Extended two_63 = Extended::from_uint64(std::uint64_t{1} << 63);
  const Extended zero = Extended::from_uint64(0);
  if (x < zero) {
    const Extended magnitude = -x;
    return magnitude < two_63 ? -((magnitude + two_63) - two_63) : x;
  }
  return x < two_63 ? (x + two_63) - two_63 : x;
}

// f in kHz taken to the nearest hertz, so that a frequency a hair below a channel
// (a typed decimal is never exact in binary) counts as that channel.
double to_nearest_hertz(double f_khz, CallSite where = CallSite::current()) {
  return store(nearest_integer(ext(f_khz) * ext(hertz_per_khz)) / ext(hertz_per_khz), where);
}

// HighBand: one 16-bit count of 12.5 kHz steps, its top 10 bits N and its low 6 bits A.
// Each field is written from its part of the count, which its digits stand for.
LinkSide high_band_side(double count) {
  constexpr int a_width = 6;
  const WeightBits count_bits = to_weight_bits(count, W16);
  const std::uint32_t n = count_bits.count >> a_width;
  const std::uint32_t a = count_bits.count & ((1U << a_width) - 1);
  return LinkSide{BitString::of_low_bits(n, W16.digits - a_width),
                  BitString::of_low_bits(a, a_width),
                  0,
                  count_bits.saturated,
                  count_bits.saturated,
                  n,
                  a};
}

void high_band(const PassInputs& in, LinkChart& chart) {
  const double rx_count = store((ext(in.rx_mhz) * ext(khz_per_mhz) + ext(high_band_rx_offset_khz)) /
                                ext(high_band_step_khz));
  chart.receive = high_band_side(rx_count);
  const double tx_count = store(ext(in.tx_mhz) * ext(khz_per_mhz) / ext(high_band_step_khz));
  chart.transmit = high_band_side(tx_count);
}

// The low-band A digits of one side, from its A count.
void convert_a_count(LinkSide& side, const WeightTable& table) {
  const WeightBits a = to_weight_bits(side.a_value, table);
  side.a_bits = a.bits;
  side.a_saturated = a.saturated;
  side.a_count = a.count;
}

// Step5k: N counts whole 200 kHz units and A the rest in channel steps, both taken from
// one whole-kHz value of f so that they always describe the same channel.
void step_5k(const PassInputs& in, LinkChart& chart) {
  const double rx_f_khz = store((ext(in.rx_mhz) - ext(in.if_mhz)) * ext(khz_per_mhz));
  const std::int32_t rx_whole_khz = whole_khz(ext(rx_f_khz));
  // Integer division and remainder truncate toward zero: -150 kHz leaves -150.
  const std::int32_t rx_n = rx_whole_khz / step5k_n_unit_khz;
  const WeightBits rx_n_bits = to_weight_bits(rx_n, N5k);
  chart.receive.n_bits = rx_n_bits.bits;
  chart.receive.n_saturated = rx_n_bits.saturated;
  chart.receive.n_count = rx_n_bits.count;
  const double rx_rest_khz = static_cast<double>(rx_whole_khz % step5k_n_unit_khz);
  chart.receive.a_value = store(ext(rx_rest_khz) / ext(in.step_khz));

  // The transmit product is rounded to whole kHz unstored, straight from extended.
  const std::int32_t tx_whole_khz = whole_khz(ext(in.tx_mhz) * ext(khz_per_mhz));
  const double tx_rest_khz = static_cast<double>(tx_whole_khz % step5k_n_unit_khz);
  chart.transmit.a_value = store(ext(tx_rest_khz) / ext(in.step_khz));
  const std::int32_t tx_n = tx_whole_khz / step5k_n_unit_khz;
  const WeightBits tx_n_bits = to_weight_bits(tx_n, N5k);
  chart.transmit.n_bits = tx_n_bits.bits;
  chart.transmit.n_saturated = tx_n_bits.saturated;
  chart.transmit.n_count = tx_n_bits.count;

  convert_a_count(chart.receive, chart_a_table(Mode::Step5k));
  convert_a_count(chart.transmit, chart_a_table(Mode::Step5k));
}

// Step6k25: N counts whole 250 kHz units of f and A the rest in 6.25 kHz units; the
// N conversion's remainder is the A count. The channel step plays no part.
void step_6k25(const PassInputs& in, LinkChart& chart) {
  const double rx_f_khz =
      to_nearest_hertz(store((ext(in.rx_mhz) - ext(in.if_mhz)) * ext(khz_per_mhz)));
  const WeightBits rx_n = to_weight_bits(rx_f_khz, N6k25);
  chart.receive.n_bits = rx_n.bits;
  chart.receive.n_saturated = rx_n.saturated;
  chart.receive.n_count = rx_n.count;
  chart.receive.a_value = rx_n.remainder;

  const double tx_f_khz = to_nearest_hertz(store(ext(in.tx_mhz) * ext(khz_per_mhz)));
  const WeightBits tx_n = to_weight_bits(tx_f_khz, N6k25);
  chart.transmit.n_bits = tx_n.bits;
  chart.transmit.n_saturated = tx_n.saturated;
  chart.transmit.n_count = tx_n.count;
  chart.transmit.a_value = tx_n.remainder;

  convert_a_count(chart.receive, chart_a_table(Mode::Step6k25));
  convert_a_count(chart.transmit, chart_a_table(Mode::Step6k25));
}

}  // namespace

LinkChart compute_link_chart(const PassInputs& inputs, Mode mode) {
  LinkChart chart;
  compute_link_chart(inputs, mode, chart);
  return chart;
}

void compute_link_chart(const PassInputs& inputs, Mode mode, LinkChart& chart) {
  switch (mode) {
    case Mode::HighBand:
      high_band(inputs, chart);
      return;
    case Mode::Step5k:
      step_5k(inputs, chart);
      return;
    case Mode::Step6k25:
      break;
  }
  step_6k25(inputs, chart);
}

}  // namespace varn
