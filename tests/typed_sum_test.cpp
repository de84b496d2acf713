#include "calc/links/typed_sum.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "console/number/number_syntax.hpp"

namespace varn {
namespace {

double entry(const char* text) { return parse_entry(text).value; }
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

TEST(TypedSum, GivesTheEntryOfTheDecimalSum) {
  struct Case {
    const char* a;
    const char* b;
    const char* sum;
  };
  const Case cases[] = {
      {"144.39", "0.6", "144.99"},   // the binary sum is one unit below this entry
      {"146.61", "-0.6", "146.01"},  // and here one above
      {"146.52", "0.6", "147.12"},
      {"440.0125", "5", "445.0125"},
      {"443.3", "-5", "438.3"},
      {"0.6", "-146.94", "-146.34"},  // the smaller minus the larger
      {"1E300", "1E-300", "1E300"},   // digits past the eighteenth do not count
      {"5", "-5", "0"},
  };
  for (const Case& c : cases) {
    const ParsedEntry sum = typed_sum(entry(c.a), entry(c.b));
    ASSERT_TRUE(sum.accepted) << c.a << " + " << c.b;
    EXPECT_EQ(bits(sum.value), bits(entry(c.sum))) << c.a << " + " << c.b;
  }
  EXPECT_NE(bits(entry("144.39") + entry("0.6")), bits(entry("144.99")))
      << "the case above no longer shows why the sum is taken in decimal";
}

TEST(TypedSum, ASumBeyondTheDoubleRangeOverflows) {
  const ParsedEntry sum = typed_sum(1.7e308, 1.7e308);
  EXPECT_FALSE(sum.accepted);
  EXPECT_EQ(sum.message, "Overflow");
}

}  // namespace
}  // namespace varn
