#include "app/formats/chirp_csv.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "calc/links/exact_decimal.hpp"

namespace varn {
namespace {

// "%s%lld.%06lld" of a number of hertz.
std::string hz_text(bool negative, std::uint64_t hz) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%llu.%06llu", negative && hz != 0 ? "-" : "",
                static_cast<unsigned long long>(hz / 1'000'000),
                static_cast<unsigned long long>(hz % 1'000'000));
  return text;
}

// A frequency of whole hertz and one of a part of a hertz after them, each rounded
// to whole hertz, halves away from zero, over many magnitudes and both signs.
TEST(ChirpFrequency, WholeHertzAndPartsOfOne) {
  const char* const parts[] = {"", "5", "49999", "5000001", "0001", "9", "1"};
  std::uint64_t state = 12345;
  for (int i = 0; i < 3000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int digits = 1 + static_cast<int>((state >> 33) % 15);
    std::uint64_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    const std::uint64_t hz = (state >> 11) % limit;
    const bool negative = (state & 1U) != 0;
    const char* const part = parts[(state >> 5) % std::size(parts)];
    // The sign written even before a zero, which reads as zero.
    const std::string text = (negative ? "-" : "") + hz_text(false, hz) + part;
    const std::optional<ExactDecimal> mhz = ExactDecimal::from_text(text);
    ASSERT_TRUE(mhz) << text;
    const bool up = part[0] >= '5';
    EXPECT_EQ(chirp_frequency(*mhz), hz_text(negative, hz + (up ? 1 : 0))) << text;
  }
  EXPECT_EQ(chirp_frequency(ExactDecimal{}), "0.000000");
  EXPECT_EQ(chirp_frequency(*ExactDecimal::from_text("146.52")), "146.520000");
  EXPECT_EQ(chirp_frequency(*ExactDecimal::from_text("-0.0000005")), "-0.000001");
  EXPECT_EQ(chirp_frequency(*ExactDecimal::from_text("9223372036854.775807")),
            "9223372036854.775807");
}

}  // namespace
}  // namespace varn
