#include "calc/plan/repeated_locations.hpp"

#include <gtest/gtest.h>

namespace varn {
namespace {

TEST(RepeatedLocations, CountsTheRowsOfEveryLocationGivenTwice) {
  RepeatedLocations locations;
  // Small ones as bits, on both sides of a word; large ones one by one.
  for (const std::int64_t location :
       {0, 63, 64, 5, 63, 999999999, 16777216, 16777215, 0, 63, 999999999, 16777215}) {
    locations.add(location);
  }
  locations.done();
  EXPECT_EQ(locations.rows_of(0), 2U);
  EXPECT_EQ(locations.rows_of(63), 3U);
  EXPECT_EQ(locations.rows_of(64), 0U);
  EXPECT_EQ(locations.rows_of(5), 0U);
  EXPECT_EQ(locations.rows_of(16777215), 2U);  // the last bit
  EXPECT_EQ(locations.rows_of(16777216), 0U);  // the first beyond
  EXPECT_EQ(locations.rows_of(999999999), 2U);
  EXPECT_EQ(locations.rows_of(7), 0U);
  EXPECT_FALSE(locations.empty());
  RepeatedLocations none;
  none.add(1);
  none.add(2);
  none.done();
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace varn
