// The integer implementation of the extended value against results worked out by
// hand, as bit patterns; these run on every platform, x87 or not.
#include "console/number/extended_software.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace varn {
namespace {

using X = SoftwareExtended;
// Unlike a double, this format stores its leading 1, in bit 63, so a normal value always has that
// bit set. Adding 1 to this pattern at the exponent of 1 gives 1 + 2^-63, the next value up.
constexpr std::uint64_t one_significand = std::uint64_t{1}
                                          << 63;  // the significand of every power of two
// A biased exponent e with significand m stands for m * 2^(e - 16383 - 63). Exponent 0 uses the
// scale of exponent 1, so denormals count in units of 2^-16445.
constexpr std::uint16_t exponent_bias = 16383;

// The cast drops high bits without a word, so the exponent must already lie in 0 to 0x7FFF. The
// significand is not normalised on the way, because some rows need patterns that arithmetic would
// not produce.
X bits(bool negative, int exponent, std::uint64_t significand) {
  return X::from_bits(negative, static_cast<std::uint16_t>(exponent), significand);
}
// Gives a normal value only for k from -16382 to 16383: one lower has exponent 0 with bit 63 set,
// a pseudo-denormal, and one higher is the pattern of infinity.
X power_of_two(int k) { return bits(false, exponent_bias + k, one_significand); }

// Results are held against three separate fields because == cannot tell -0 from +0 and is false
// for a NaN even against itself. The exponent here is the biased one.
struct Expected {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

// EXPECT rather than ASSERT lets one bad field leave the other fields and the later rows still
// checked; the row's text is what identifies it in the failure output.
void expect_bits(const X& x, const Expected& e, const char* what) {
  EXPECT_EQ(x.negative(), e.negative) << what;
  EXPECT_EQ(x.biased_exponent(), e.exponent) << what;
  EXPECT_EQ(x.significand(), e.significand) << what;
}

// Comparing doubles as integers keeps the sign of zero and the payload of a NaN visible, and
// memcpy reads the bits without breaking the aliasing rules.
std::uint64_t bits_of(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

const X denormal_min = bits(false, 0, 1);
const X normal_min = bits(false, 1, one_significand);
// 0x7FFE is the highest exponent of a finite value. With all 64 significand bits set the last bit
// is odd, so a tie above this value rounds up and carries into infinity.
const X largest_finite = bits(false, 0x7FFE, ~std::uint64_t{0});
// Bit 63 has to be set here too: the same exponent with a zero significand is a pseudo-infinity,
// which arithmetic treats as an invalid operand.
const X positive_infinity = bits(false, 0x7FFF, one_significand);
// The x87's answer to an invalid operation: quiet, no payload, and the sign set whatever the
// operands' signs, so even 0 * inf with two positive operands gives it.
const Expected default_nan_result{true, 0x7FFF, 0xC000000000000000U};

TEST(SoftwareExtended, ArithmeticRoundsToNearestTiesToEven) {
  const X one = X::from_uint64(1);
  // The last bit is odd, so half an ulp more must round up, while the same amount added to 1 must
  // round down. The two rows together tell ties-to-even from a rule that sends ties one fixed way.
  const X one_plus_ulp = bits(false, exponent_bias, one_significand | 1U);
  struct Case {
    const char* what;
    X result;
    Expected expected;
  };
  // For 1/3 the bits run on as 1010... past the 64th, more than half an ulp, so ...AA becomes
  // ...AB. For 3 * (1 + ulp) the product is 3 + 3 * 2^-63; the step between 2 and 4 is 2^-62, so
  // it lies 1.5 steps above 3 and goes to the even 2.
  const Case cases[] = {
      {"1/3 rounds up", one / X::from_uint64(3), {false, exponent_bias - 2, 0xAAAAAAAAAAAAAAABU}},
      {"2/3 rounds up",
       X::from_uint64(2) / X::from_uint64(3),
       {false, exponent_bias - 1, 0xAAAAAAAAAAAAAAABU}},
      {"1 + half an ulp: tie, stays even",
       one + power_of_two(-64),
       {false, exponent_bias, one_significand}},
      {"(1 + ulp) + half an ulp: tie, goes to even",
       one_plus_ulp + power_of_two(-64),
       {false, exponent_bias, one_significand | 2U}},
      {"1 + just over half an ulp",
       one + bits(false, exponent_bias - 64, one_significand | 1U),
       {false, exponent_bias, one_significand | 1U}},
      {"1 - a quarter ulp of 1 rounds back to 1",
       one - power_of_two(-66),
       {false, exponent_bias, one_significand}},
      {"3 * (1 + ulp): 1.5 ulp, tie, goes to even",
       X::from_uint64(3) * one_plus_ulp,
       {false, exponent_bias + 1, 0xC000000000000002U}},
      {"1 - (1 - 2^-64) is exact",
       one - bits(false, exponent_bias - 1, ~std::uint64_t{0}),
       {false, exponent_bias - 64, one_significand}},
      {"x - x is +0", one_plus_ulp - one_plus_ulp, {false, 0, 0}},
      {"-x + x is +0", -one + one, {false, 0, 0}},
      {"-0 + -0 is -0", -X() + -X(), {true, 0, 0}},
      {"-0 - +0 is -0", -X() - X(), {true, 0, 0}},
      {"-3 * 0 is -0", X::from_int64(-3) * X(), {true, 0, 0}},
      {"2^16000 * 2^-16000",
       power_of_two(16000) * power_of_two(-16000),
       {false, exponent_bias, one_significand}},
  };
  for (const Case& c : cases) expect_bits(c.result, c.expected, c.what);
}

// Below the smallest normal the step stays at 2^-16445, so fewer than 64 bits survive and rounding
// has to happen at that fixed place. Rounding to 64 bits first and again here could turn a value
// just off a tie into a tie.
TEST(SoftwareExtended, DenormalsRoundAtTheirOwnPrecision) {
  struct Case {
    const char* what;
    X result;
    Expected expected;
  };
  // A carry out of a denormal must raise the exponent to 1: (2^64 - 1) units times 0.5 is 2^63 -
  // 0.5 units, a tie that goes to the even 2^63, which is bit 63 and so the smallest normal.
  const Case cases[] = {
      {"smallest normal / 2", normal_min / X::from_uint64(2), {false, 0, std::uint64_t{1} << 62}},
      {"smallest denormal / 2: tie, to 0", denormal_min / X::from_uint64(2), {false, 0, 0}},
      {"-smallest denormal / 2 keeps the sign", -denormal_min / X::from_uint64(2), {true, 0, 0}},
      {"3 denormal units / 2: tie, to 2", bits(false, 0, 3) / X::from_uint64(2), {false, 0, 2}},
      {"5 denormal units * 0.5: tie, to 2", bits(false, 0, 5) * X::from_double(0.5), {false, 0, 2}},
      {"two denormals add up to the smallest normal",
       bits(false, 0, one_significand >> 1) + bits(false, 0, one_significand >> 1),
       {false, 1, one_significand}},
      {"just below the smallest normal rounds up into it",
       bits(false, 1, ~std::uint64_t{0}) * X::from_double(0.5),
       {false, 1, one_significand}},
      {"denormal * 2^64 is normal again",
       bits(false, 0, 3) * power_of_two(64),
       {false, 3, 0xC000000000000000U}},
      {"smallest normal - smallest denormal",
       normal_min - denormal_min,
       {false, 0, one_significand - 1}},
      // 0xC000000000000001 * 0xAAAAAAAAAAAAAAAA = 2^127 + 0x2AAAAAAAAAAAAAAA: only the low
      // half of the product tells this from an exact half.
      {"just over half the smallest denormal rounds up to it",
       bits(false, 1, 0xC000000000000001U) * bits(false, exponent_bias - 65, 0xAAAAAAAAAAAAAAAAU),
       {false, 0, 1}},
      {"three quarters of the smallest denormal round up to it",
       power_of_two(-16382) * bits(false, exponent_bias - 64, 0xC000000000000000U),
       {false, 0, 1}},
      {"pseudo-denormal counts as its value",
       bits(false, 0, one_significand) * X::from_uint64(1),
       {false, 1, one_significand}},
  };
  for (const Case& c : cases) expect_bits(c.result, c.expected, c.what);
}

TEST(SoftwareExtended, OverflowAndInvalidOperations) {
  const X zero;
  struct Case {
    const char* what;
    X result;
    Expected expected;
  };
  // Overflow is settled after rounding. The last step of the largest value is 2^16320, so adding
  // 2^16319 is a tie that carries to infinity, while adding 2^16318 rounds back. An unnormal, with
  // a nonzero exponent but bit 63 clear, is invalid however harmless its value looks.
  const Case cases[] = {
      {"largest * 2 overflows",
       largest_finite * X::from_uint64(2),
       {false, 0x7FFF, one_significand}},
      {"-largest - largest overflows",
       -largest_finite - largest_finite,
       {true, 0x7FFF, one_significand}},
      {"largest + half an ulp: tie, goes up, overflows",
       largest_finite + bits(false, 0x7FFE - 64, one_significand),
       {false, 0x7FFF, one_significand}},
      {"largest + a quarter ulp stays",
       largest_finite + bits(false, 0x7FFE - 65, one_significand),
       {false, 0x7FFE, ~std::uint64_t{0}}},
      {"1 / 0", X::from_uint64(1) / zero, {false, 0x7FFF, one_significand}},
      {"1 / -0", X::from_uint64(1) / -zero, {true, 0x7FFF, one_significand}},
      {"1 / inf", X::from_uint64(1) / positive_infinity, {false, 0, 0}},
      {"inf - inf", positive_infinity - positive_infinity, default_nan_result},
      {"inf + -inf", positive_infinity + -positive_infinity, default_nan_result},
      {"0 * inf", zero * positive_infinity, default_nan_result},
      {"0 / 0", zero / zero, default_nan_result},
      {"inf / inf", positive_infinity / -positive_infinity, default_nan_result},
      {"unnormal operand", bits(false, exponent_bias, one_significand >> 1) + X::from_uint64(1),
       default_nan_result},
      {"pseudo-infinity operand", bits(false, 0x7FFF, 0) * X::from_uint64(1), default_nan_result},
  };
  for (const Case& c : cases) expect_bits(c.result, c.expected, c.what);
}

TEST(SoftwareExtended, NanOperandsPassOnAsTheX87Chooses) {
  const X quiet_small = bits(false, 0x7FFF, 0xC000000000000001U);
  const X quiet_large = bits(true, 0x7FFF, 0xC000000000000009U);
  // Bit 62 clear makes it signalling, and the nonzero low bits keep it from being infinity.
  // Quieting sets bit 62 and leaves the sign and the 5 alone.
  const X signalling = bits(true, 0x7FFF, 0x8000000000000005U);
  struct Case {
    const char* what;
    X result;
    Expected expected;
  };
  // Quietness is weighed before size: the signalling NaN has the larger payload, 5 against 1, yet
  // the quiet one is passed on. Subtraction cannot simply add the negated right operand, since
  // negation flips a NaN's sign and 1 - NaN must keep it.
  const Case cases[] = {
      {"a signalling NaN comes out quiet",
       signalling + X::from_uint64(1),
       {true, 0x7FFF, 0xC000000000000005U}},
      {"the quiet NaN wins over the signalling one",
       signalling * quiet_small,
       {false, 0x7FFF, 0xC000000000000001U}},
      {"of two quiet NaNs the larger significand",
       quiet_small / quiet_large,
       {true, 0x7FFF, 0xC000000000000009U}},
      {"equal significands: the positive one",
       -quiet_small + quiet_small,
       {false, 0x7FFF, 0xC000000000000001U}},
      {"subtraction leaves the NaN's sign",
       X::from_uint64(1) - quiet_small,
       {false, 0x7FFF, 0xC000000000000001U}},
      {"negation flips a NaN's sign", -quiet_small, {true, 0x7FFF, 0xC000000000000001U}},
  };
  for (const Case& c : cases) expect_bits(c.result, c.expected, c.what);
}

TEST(SoftwareExtended, ConversionsInAreExact) {
  struct Case {
    const char* what;
    X result;
    Expected expected;
  };
  // A double's 53 significant bits move up by 11, which is why the NaN payload 1 arrives as 0x800.
  // Subnormal doubles become normal here, shifted until bit 63 is set. The magnitude of INT64_MIN,
  // 2^63, does not fit an int64, so it has to be formed as unsigned.
  const Case cases[] = {
      {"0.1",
       X::from_double(0x1.999999999999ap-4),
       {false, exponent_bias - 4, 0xCCCCCCCCCCCCD000U}},
      {"-450.0125",
       X::from_double(-0x1.c203333333333p+8),
       {true, exponent_bias + 8, 0xE101999999999800U}},
      {"smallest subnormal double",
       X::from_double(0x1p-1074),
       {false, exponent_bias - 1074, one_significand}},
      {"largest subnormal double",
       X::from_double(0x0.fffffffffffffp-1022),
       {false, exponent_bias - 1023, 0xFFFFFFFFFFFFF000U}},
      {"-0.0", X::from_double(-0.0), {true, 0, 0}},
      {"infinity", X::from_double(-HUGE_VAL), {true, 0x7FFF, one_significand}},
      {"signalling NaN double comes in quiet",
       X::from_double(std::bit_cast<double>(std::uint64_t{0x7FF0000000000001U})),
       {false, 0x7FFF, 0xC000000000000800U}},
      {"uint64 maximum",
       X::from_uint64(~std::uint64_t{0}),
       {false, exponent_bias + 63, ~std::uint64_t{0}}},
      {"uint64 zero is +0", X::from_uint64(0), {false, 0, 0}},
      {"int64 minimum", X::from_int64(INT64_MIN), {true, exponent_bias + 63, one_significand}},
      {"int64 -1", X::from_int64(-1), {true, exponent_bias, one_significand}},
      {"int64 maximum",
       X::from_int64(INT64_MAX),
       {false, exponent_bias + 62, ~std::uint64_t{0} - 1}},
  };
  for (const Case& c : cases) expect_bits(c.result, c.expected, c.what);
}

// Going to a normal double drops 11 bits, so 0x400 in them is the exact half: 0x401 rounds up, and
// 0xC00 is an odd last bit plus a half, which goes to the even neighbour.
TEST(SoftwareExtended, ToDoubleRoundsOnceIncludingSubnormals) {
  struct Case {
    const char* what;
    X value;
    std::uint64_t expected;
  };
  // The row just over half the smallest subnormal needs a single rounding: rounding to 53 bits
  // first would lose its lowest bit, leave an exact tie and give -0. A NaN's payload is cut off,
  // not rounded, so 0x801 leaves 1.
  const Case cases[] = {
      {"1 + 2^-53: tie, stays at 1", X::from_uint64(1) + power_of_two(-53), 0x3FF0000000000000U},
      {"1 + 2^-53 + 2^-63: above the tie", bits(false, exponent_bias, one_significand | 0x401U),
       0x3FF0000000000001U},
      {"(1 + 2^-52) + 2^-53: tie, goes to even",
       bits(false, exponent_bias, one_significand | 0xC00U), 0x3FF0000000000002U},
      {"1/3", X::from_uint64(1) / X::from_uint64(3), 0x3FD5555555555555U},
      {"half the smallest subnormal: tie, to 0", power_of_two(-1075), 0x0000000000000000U},
      {"-(just over half the smallest subnormal)",
       bits(true, exponent_bias - 1075, one_significand | 1U), 0x8000000000000001U},
      {"1.5 smallest subnormals: tie, to 2", bits(false, exponent_bias - 1074, 0xC000000000000000U),
       0x0000000000000002U},
      {"just below the smallest normal rounds into it",
       bits(false, exponent_bias - 1023, ~std::uint64_t{0}), 0x0010000000000000U},
      {"an extended denormal is far below any double", bits(false, 0, one_significand - 1),
       0x0000000000000000U},
      {"largest double + half its ulp: tie, overflows",
       bits(false, exponent_bias + 1023, ~std::uint64_t{0} << 10), 0x7FF0000000000000U},
      {"largest double + less than half its ulp",
       bits(false, exponent_bias + 1023, (~std::uint64_t{0} << 11) | 0x3FFU), 0x7FEFFFFFFFFFFFFFU},
      {"2^1024 overflows", power_of_two(1024), 0x7FF0000000000000U},
      {"-2^16000 overflows", -power_of_two(16000), 0xFFF0000000000000U},
      {"quiet NaN keeps the top of its payload", bits(true, 0x7FFF, 0xC000000000000801U),
       0xFFF8000000000001U},
      {"unnormal gives the default NaN", bits(false, exponent_bias, 1), 0xFFF8000000000000U},
  };
  for (const Case& c : cases) EXPECT_EQ(bits_of(c.value.to_double()), c.expected) << c.what;
}

TEST(SoftwareExtended, ToInt32NearestTiesToEvenWithinTheRange) {
  // Takes twice the wanted value so that halves can be written as integers; dividing by 2 is exact
  // for these, so each tie reaches the conversion unrounded.
  const auto half = [](std::int64_t twice) { return X::from_int64(twice) / X::from_uint64(2); };
  struct Case {
    const char* what;
    X value;
    std::optional<std::int32_t> expected;
  };
  // The range is tested on the rounded integer: 2147483647.5 ties to the even 2147483648 and has
  // no result, while -2147483648.5 ties to -2147483648 and fits. The smallest normal needs a shift
  // far wider than 64 bits, which C++ leaves undefined if done directly.
  const Case cases[] = {
      {"2.5", half(5), 2},
      {"3.5", half(7), 4},
      {"-2.5", half(-5), -2},
      {"0.5", half(1), 0},
      {"just above 0.5", bits(false, exponent_bias - 1, one_significand | 1U), 1},
      {"-0.4", X::from_double(-0.4), 0},
      {"148012.5 counts as 148012", X::from_double(148012.5), 148012},
      {"2147483647", X::from_int64(2147483647), 2147483647},
      {"2147483647.5 rounds out of range", half(4294967295), std::nullopt},
      {"-2147483648.5 rounds to the minimum", half(-4294967297), -2147483647 - 1},
      {"-2147483649", X::from_int64(-2147483649), std::nullopt},
      {"2^40", power_of_two(40), std::nullopt},
      {"the smallest normal", normal_min, 0},
      {"infinity", positive_infinity, std::nullopt},
      {"NaN", positive_infinity - positive_infinity, std::nullopt},
  };
  // Comparing the optionals keeps "no result" apart from a result of 0.
  for (const Case& c : cases) EXPECT_EQ(c.value.to_int32_nearest(), c.expected) << c.what;
}

TEST(SoftwareExtended, ComparisonsFollowIeee) {
  const X nan = positive_infinity - positive_infinity;
  const X one = X::from_uint64(1);
  EXPECT_TRUE(X() == -X());
  EXPECT_FALSE(X() < -X());
  EXPECT_TRUE(-X() <= X());
  EXPECT_TRUE(denormal_min < normal_min);
  // A pseudo-denormal and its normal form.
  EXPECT_TRUE(bits(false, 0, one_significand) == normal_min);
  // Between negative values the order of magnitudes reverses, so a comparison of exponent and
  // significand alone would get these rows wrong.
  EXPECT_TRUE(-positive_infinity < -largest_finite);
  EXPECT_TRUE(-one < -denormal_min);
  EXPECT_TRUE(-denormal_min < X());
  EXPECT_TRUE(largest_finite > one);
  EXPECT_TRUE(one >= one);
  // The list holds the NaN itself, so it must also differ from itself. Both operand orders are
  // tried because <= written as the negation of > would wrongly be true for a NaN.
  for (const X& other : {one, nan, positive_infinity, X()}) {
    EXPECT_FALSE(nan == other);
    EXPECT_TRUE(nan != other);
    EXPECT_FALSE(nan < other || nan <= other || nan > other || nan >= other);
    EXPECT_FALSE(other < nan || other <= nan || other > nan || other >= nan);
  }
  EXPECT_TRUE(nan.is_nan());
  // An unnormal counts as a NaN although its exponent is not 0x7FFF, in line with the default NaN
  // that arithmetic and to_double give for one.
  EXPECT_TRUE(bits(false, exponent_bias, 0).is_nan());  // unnormal
  EXPECT_FALSE(positive_infinity.is_nan());
  EXPECT_TRUE((-positive_infinity).is_infinite());
  EXPECT_FALSE(largest_finite.is_infinite());
}

}  // namespace
}  // namespace varn
