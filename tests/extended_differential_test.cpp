// The integer implementation against the x87 unit, bit for bit, on a sweep small
// enough for every CI run (the long one is the extended_sweep program).
#include "tests/support/extended_differential.hpp"

#include <gtest/gtest.h>

#ifdef VARN_HAS_HARDWARE_EXTENDED

namespace varn::differential {
namespace {

// Fixed seeds: a failure here replays exactly, and extended_sweep --seed reaches the
// same operands.
constexpr std::uint64_t base_seed = 20240501;

void expect_agreement(const Sweep& sweep, std::uint64_t at_least) {
  EXPECT_GE(sweep.total_cases(), at_least);
  EXPECT_EQ(sweep.total_mismatches(), 0U) << sweep.report();
}

TEST(ExtendedDifferential, RandomPairsAcrossMagnitudes) {
  Sweep sweep(base_seed);
  sweep.run_pairs(200000);
  expect_agreement(sweep, 200000 * 2 * 10);
}

TEST(ExtendedDifferential, FrequenciesConstantsAndPowersOfTen) {
  Sweep sweep(base_seed + 1);
  sweep.run_frequencies(50000);
  expect_agreement(sweep, 50000 * 20);
}

TEST(ExtendedDifferential, IntegerRoundingNearHalvesAndRangeEnds) {
  Sweep sweep(base_seed + 2);
  sweep.run_integer_rounding(200000);
  expect_agreement(sweep, 200000 * 3);
}

TEST(ExtendedDifferential, ConversionsFromDoublesAndIntegers) {
  Sweep sweep(base_seed + 3);
  sweep.run_conversions_in(200000);
  expect_agreement(sweep, 200000 * 3);
}

TEST(ExtendedDifferential, EveryPairOfSpecialValues) {
  Sweep sweep(base_seed + 4);
  sweep.run_specials();
  expect_agreement(sweep, 40 * 40 * 10);
}

}  // namespace
}  // namespace varn::differential

#endif
