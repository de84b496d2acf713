/*
 * Checks how compute_link_chart turns transmit and receive frequencies into divider counts, an N
 * of ten binary digits and an A of six for each side, in three modes. Frequencies mostly pass
 * through decimal text first, so that the doubles are those of a typed entry. Tables of cases pin
 * the digits, the saturation, the rounding of f (the transmit frequency, or receive less IF) and
 * the RunFailure on overflow. The channel sweeps go the other way: they decode the digits back to
 * hertz and compare them with the channel that went in.
 */
#include "calc/links/divider_arithmetic.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/number/extended.hpp"
#include "console/run_failure.hpp"
#include "tests/support/failure_of.hpp"

namespace varn {
namespace {

// The IF the dialogue puts in when the operator enters 0: the single-precision 10.7.
constexpr double default_if_mhz = 10.69999980926513671875;
// The literal is 10.7F written out exactly, about 0.19 Hz below 10.7 MHz. With this IF, f on the
// receive side comes out that much too high, and the rounding to whole kHz or hertz has to absorb
// it.
static_assert(default_if_mhz == static_cast<double>(10.7F));

// The double that an operator's typed decimal text becomes.
double typed(const char* text) { return std::strtod(text, nullptr); }

// A frequency given in whole hertz, as the operator types it in MHz.
double typed_mhz_from_hz(std::int64_t hz) {
  // Integer division keeps the digits exact, and %06lld keeps the leading zeros of the fraction:
  // 450012500 Hz becomes 450.012500, where an unpadded fraction would read 450.12500. hz must not
  // be negative, as the remainder would then put a second minus sign after the point.
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(hz / 1000000),
                static_cast<long long>(hz % 1000000));
  return typed(text);
}

// Reads the digits as a binary number, highest digit first: 100001 gives 33, and no digits give 0.
// It works from the digits alone, so it can check the counts that a chart keeps beside them.
std::int64_t count_of(const BitString& bits) {
  std::int64_t count = 0;
  for (char digit : bits.view()) count = count * 2 + (digit == '1' ? 1 : 0);
  return count;
}

PassInputs low_band(const char* tx, const char* rx, double if_mhz, double step_khz) {
  return PassInputs{typed(tx), typed(rx), if_mhz, step_khz};
}

// ---- Worked examples ----------------------------------------------------------------

struct WorkedExample {
  const char* what;
  Mode mode;
  PassInputs inputs;
  const char* tx_n;
  const char* tx_a;
  const char* rx_n;
  const char* rx_a;
  double tx_a_value;  // 0 in HighBand, where it is not set
  double rx_a_value;
};

// HighBand splits one count of 12.5 kHz steps: 450.0125 * 80 = 36001 = 562 * 64 + 33. Step5k
// counts 200 kHz in N and divides the rest by the step: 150050 = 750 * 200 + 50, and 50 / 5 gives
// A 10. Step6k25 counts 250 kHz in N, and its a_value is the rest in kHz: 138606.25 = 554 * 250 +
// 106.25, with 106.25 / 6.25 = 17 in the digits.
TEST(DividerArithmetic, WorkedExamples) {
  const WorkedExample examples[] = {
      {"HighBand 450.0125 / 460.0125", Mode::HighBand, low_band("450.0125", "460.0125", 0, 0),
       "1000110010", "100001", "1000100100", "010001", 0, 0},
      {"HighBand 421.4 / 421.4", Mode::HighBand, low_band("421.4", "421.4", 0, 0),  //
       "1000001110", "110000", "0111110100", "000000", 0, 0},
      {"HighBand 819.2 / 500", Mode::HighBand, low_band("819.2", "500", 0, 0),  //
       "1111111111", "111111", "1001010110", "010000", 0, 0},
      {"Step5k 150.05 / 155.05, default IF", Mode::Step5k,
       low_band("150.05", "155.05", default_if_mhz, 5), "1011101110", "001010", "1011010001",
       "011110", 10, 30},
      {"Step5k 148.0125 / 152.5, IF 21.4", Mode::Step5k,
       low_band("148.0125", "152.5", typed("21.4"), 5), "1011100100", "000010", "1010001111",
       "010100", typed("2.4"), 20},
      {"Step6k25 150.00625 / 160.00625, IF 21.4", Mode::Step6k25,
       low_band("150.00625", "160.00625", typed("21.4"), 6.25),  //
       "1001011000", "000001", "1000101010", "010001", 6.25, 106.25},
  };
  for (const WorkedExample& e : examples) {
    const LinkChart chart = compute_link_chart(e.inputs, e.mode);
    EXPECT_EQ(chart.transmit.n_bits.view(), e.tx_n) << e.what;
    EXPECT_EQ(chart.transmit.a_bits.view(), e.tx_a) << e.what;
    EXPECT_EQ(chart.receive.n_bits.view(), e.rx_n) << e.what;
    EXPECT_EQ(chart.receive.a_bits.view(), e.rx_a) << e.what;
    EXPECT_EQ(chart.transmit.a_value, e.tx_a_value) << e.what;
    EXPECT_EQ(chart.receive.a_value, e.rx_a_value) << e.what;
  }
}

TEST(DividerArithmetic, HighBandCountsOfTheWorkedExamples) {
  // The receive counts sit a hair above 35089 and 32000; the chart shows the whole count.
  struct Case {
    const char* tx;
    const char* rx;
    std::int64_t tx_count;
    std::int64_t rx_count;
  };
  for (const Case& c : {Case{"450.0125", "460.0125", 36001, 35089},
                        Case{"421.4", "421.4", 33712, 32000}, Case{"819.2", "500", 65535, 38288}}) {
    const LinkChart chart = compute_link_chart(low_band(c.tx, c.rx, 0, 0), Mode::HighBand);
    EXPECT_EQ(count_of(chart.transmit.n_bits) * 64 + count_of(chart.transmit.a_bits), c.tx_count)
        << c.tx;
    EXPECT_EQ(count_of(chart.receive.n_bits) * 64 + count_of(chart.receive.a_bits), c.rx_count)
        << c.rx;
  }
}

// ---- Edge cases ---------------------------------------------------------------------

struct SideCase {
  const char* what;
  Mode mode;
  PassInputs inputs;
  bool receive;  // which side is checked
  const char* n_bits;
  const char* a_bits;
  double a_value;
};

void check_side(const SideCase& c) {
  const LinkChart chart = compute_link_chart(c.inputs, c.mode);
  const LinkSide& side = c.receive ? chart.receive : chart.transmit;
  EXPECT_EQ(side.n_bits.view(), c.n_bits) << c.what;
  EXPECT_EQ(side.a_bits.view(), c.a_bits) << c.what;
  EXPECT_EQ(side.a_value, c.a_value) << c.what;
}

// Both digit strings show zeros for a negative f, while a_value keeps the negative rest in the two
// modes that set it. In Step6k25 the rest is taken from the N clipped to 0: -250 - 0 * 250 = -250,
// where an N of -1 would have left 0.
TEST(DividerArithmetic, ReceiveBelowTheIfGivesAllZeros) {
  const SideCase cases[] = {
      // -5700 kHz leaves -100 kHz, A -20.
      {"Step5k default IF", Mode::Step5k, low_band("150", "5", default_if_mhz, 5), true,
       "0000000000", "000000", -20},
      // -150 kHz: the remainder keeps the sign of the dividend, so A is -30.
      {"Step5k -150 kHz", Mode::Step5k, low_band("150", "10.55", typed("10.7"), 5), true,
       "0000000000", "000000", -30},
      {"Step6k25 -0.25 MHz", Mode::Step6k25, low_band("150", "21.15", typed("21.4"), 6.25), true,
       "0000000000", "000000", -250},
      {"HighBand below 21.4", Mode::HighBand, low_band("450", "10", 0, 0), true, "0000000000",
       "000000", 0},
  };
  for (const SideCase& c : cases) check_side(c);
}

// The cap applies to the whole 16-bit count before it is split: 65536 becomes 65535, which is ones
// in N and in A. Capping N alone would leave A at 0 for 819.2 and at 8 for 819.3, whose count is
// 65544.
TEST(DividerArithmetic, HighBandTransmitFrom819Point2Saturates) {
  for (const char* tx : {"819.2", "819.3", "1000", "5000"}) {
    const LinkChart chart = compute_link_chart(low_band(tx, "460", 0, 0), Mode::HighBand);
    EXPECT_EQ(chart.transmit.n_bits.view(), "1111111111") << tx;
    EXPECT_EQ(chart.transmit.a_bits.view(), "111111") << tx;
  }
  // One step below is the last count that is not saturated.
  const LinkChart below = compute_link_chart(low_band("819.175", "460", 0, 0), Mode::HighBand);
  EXPECT_EQ(below.transmit.n_bits.view(), "1111111111");
  EXPECT_EQ(below.transmit.a_bits.view(), "111110");
}

// N is capped at 1023, but A still comes from the remainder of f by 200 kHz: 204800 leaves 0, and
// 489300 leaves 100, which is A 20. 204795 = 1023 * 200 + 195 is the highest channel that needs no
// cap.
TEST(DividerArithmetic, Step5kNFrom204Point8MhzSaturates) {
  const SideCase cases[] = {
      {"f 204.8 MHz", Mode::Step5k, low_band("150", "226.2", typed("21.4"), 5), true, "1111111111",
       "000000", 0},
      {"f 489.3 MHz", Mode::Step5k, low_band("150", "500", default_if_mhz, 5), true, "1111111111",
       "010100", 20},
      {"f 204.795 MHz", Mode::Step5k, low_band("150", "226.195", typed("21.4"), 5), true,
       "1111111111", "100111", 39},
  };
  for (const SideCase& c : cases) check_side(c);
}

TEST(DividerArithmetic, Step5kWholeKhzRoundingTiesToEven) {
  // These receive entries store f exactly on the half kHz.
  const double if_mhz = typed("21.4");
  // Works f out in Extended and rounds to double once at the end. The asserts on it prove that the
  // ties are there; an f a hair off the half would not test them.
  const auto stored_f = [&](const char* rx) {
    return ((Extended::from_double(typed(rx)) - Extended::from_double(if_mhz)) *
            Extended::from_double(1000))
        .to_double();
  };
  ASSERT_EQ(stored_f("169.4125"), 148012.5);
  ASSERT_EQ(stored_f("169.4135"), 148013.5);
  // Half way goes to the even neighbour: 148012 leaves 12, and 12 / 5 = 2.4; 148014 leaves 14, and
  // 14 / 5 = 2.8. The digits drop the fraction, so both show 2, and a_value alone tells which way
  // the rounding went.
  const SideCase cases[] = {
      {"148012.5 kHz counts as 148012", Mode::Step5k, low_band("150", "169.4125", if_mhz, 5), true,
       "1011100100", "000010", typed("2.4")},
      {"148013.5 kHz counts as 148014", Mode::Step5k, low_band("150", "169.4135", if_mhz, 5), true,
       "1011100100", "000010", typed("2.8")},
  };
  for (const SideCase& c : cases) check_side(c);
}

// N keeps its unit of 200 kHz, and the step divides just the remainder: 150100 leaves 100, and 100
// / 12.5 = 8, while 105 / 12.5 = 8.4 shows as 8. A step of -5 gives 50 / -5 = -10, which shows as
// zeros.
TEST(DividerArithmetic, Step5kWithAnotherStepStillDividesTheRest) {
  const SideCase cases[] = {
      {"step 12.5", Mode::Step5k, low_band("150.1", "150.1", typed("21.4"), 12.5), false,
       "1011101110", "001000", 8},
      {"step 12.5, rest not whole", Mode::Step5k, low_band("150.105", "150.1", typed("21.4"), 12.5),
       false, "1011101110", "001000", typed("8.4")},
      {"step 10", Mode::Step5k, low_band("150.05", "150.1", typed("21.4"), 10), false, "1011101110",
       "000101", 5},
      {"step -5", Mode::Step5k, low_band("150.05", "150.1", typed("21.4"), -5), false, "1011101110",
       "000000", -10},
  };
  for (const SideCase& c : cases) check_side(c);
}

// Unlike in Step5k, the rest is measured from the capped N: 256000 - 1023 * 250 = 250 kHz, so A
// becomes 40, beyond its usual 0 to 39. At 300 MHz the rest is 44250 kHz or 7080 steps, and A
// stops at 63.
TEST(DividerArithmetic, Step6k25From256MhzSaturatesNAndTheRestCanSaturateA) {
  const SideCase cases[] = {
      {"f 256 MHz", Mode::Step6k25, low_band("150", "277.4", typed("21.4"), 6.25), true,
       "1111111111", "101000", 250},
      {"f 256.1 MHz", Mode::Step6k25, low_band("150", "277.5", typed("21.4"), 6.25), true,
       "1111111111", "111000", 350},
      {"f 300 MHz", Mode::Step6k25, low_band("150", "321.4", typed("21.4"), 6.25), true,
       "1111111111", "111111", 44250},
      {"f 255.99375 MHz", Mode::Step6k25, low_band("150", "277.39375", typed("21.4"), 6.25), true,
       "1111111111", "100111", 243.75},
  };
  for (const SideCase& c : cases) check_side(c);
}

TEST(DividerArithmetic, Step6k25IgnoresTheStep) {
  const PassInputs in = low_band("150.00625", "160.00625", typed("21.4"), 6.25);
  PassInputs other = in;
  other.step_khz = 12.5;
  const LinkChart a = compute_link_chart(in, Mode::Step6k25);
  const LinkChart b = compute_link_chart(other, Mode::Step6k25);
  EXPECT_EQ(a.transmit.a_bits, b.transmit.a_bits);
  EXPECT_EQ(a.receive.n_bits, b.receive.n_bits);
  EXPECT_EQ(a.receive.a_value, b.receive.a_value);
}

// ---- The rules that keep a typed frequency on its channel ---------------------------

TEST(DividerArithmetic, Step5kTakesNAndAFromTheSameWholeKhz) {
  // 136.2 - 21.4 stores as 114799.99999999999 kHz, a hair below a 200 kHz boundary;
  // N and A both come from 114800 kHz, so the chart shows 114.8 MHz.
  const double if_mhz = typed("21.4");
  const double f = ((Extended::from_double(typed("136.2")) - Extended::from_double(if_mhz)) *
                    Extended::from_double(1000))
                       .to_double();
  // The case depends on f lying below 114800. An N taken from the unrounded f would then be 573
  // and, with A 0 from the rounded value, the chart would stand for 114.6 MHz.
  ASSERT_LT(f, 114800);
  const LinkChart chart = compute_link_chart(low_band("150", "136.2", if_mhz, 5), Mode::Step5k);
  EXPECT_EQ(count_of(chart.receive.n_bits), 574);
  EXPECT_EQ(chart.receive.n_bits.view(), "1000111110");
  EXPECT_EQ(chart.receive.a_bits.view(), "000000");
  EXPECT_EQ(chart.receive.a_value, 0);
}

TEST(DividerArithmetic, Step6k25TakesFToTheNearestHertz) {
  // 32.01875 * 1000 stores as 32018.749999999996 kHz; to the hertz it is 32018.75, so
  // A counts 3 steps (18.75 kHz) and the chart shows 32.01875 MHz.
  const double tx = typed("32.01875");
  // Without the rounding to the hertz, the rest just below 18.75 kHz would hold two whole steps
  // instead of three, and the chart would stand for 32.0125 MHz.
  ASSERT_LT((Extended::from_double(tx) * Extended::from_double(1000)).to_double(), 32018.75);
  const LinkChart chart =
      compute_link_chart(low_band("32.01875", "160", typed("21.4"), 6.25), Mode::Step6k25);
  EXPECT_EQ(chart.transmit.n_bits.view(), "0010000000");
  EXPECT_EQ(chart.transmit.a_bits.view(), "000011");
  EXPECT_EQ(chart.transmit.a_value, 18.75);
}

TEST(DividerArithmetic, Step6k25HertzRoundingTiesToEvenAndKeepsTheChannel) {
  // These entries store f exactly on the half hertz: 62.5 Hz and 187.5 Hz.
  ASSERT_EQ((Extended::from_double(typed("0.0000625")) * Extended::from_double(1000)).to_double(),
            0.0625);
  ASSERT_EQ((Extended::from_double(typed("0.0001875")) * Extended::from_double(1000)).to_double(),
            0.1875);
  // The rounded hertz show in a_value as kHz: 0.062 and 0.188. Around one step of 6250 Hz, 6249.6
  // and 6250.4 round to it and count 1, while 6249.4 becomes 6249, and 6.249 / 6.25 is cut to 0.
  const SideCase cases[] = {
      {"62.5 Hz counts as 62 Hz", Mode::Step6k25, low_band("0.0000625", "150", 0, 6.25), false,
       "0000000000", "000000", typed("0.062")},
      {"187.5 Hz counts as 188 Hz", Mode::Step6k25, low_band("0.0001875", "150", 0, 6.25), false,
       "0000000000", "000000", typed("0.188")},
      {"0.4 Hz below 6.25 kHz", Mode::Step6k25, low_band("0.0062496", "150", 0, 6.25), false,
       "0000000000", "000001", 6.25},
      {"0.4 Hz above 6.25 kHz", Mode::Step6k25, low_band("0.0062504", "150", 0, 6.25), false,
       "0000000000", "000001", 6.25},
      {"0.6 Hz below 6.25 kHz", Mode::Step6k25, low_band("0.0062494", "150", 0, 6.25), false,
       "0000000000", "000000", typed("6.249")},
  };
  for (const SideCase& c : cases) check_side(c);
}

// ---- Overflow -----------------------------------------------------------------------

std::optional<RunFailure> failure_of(const PassInputs& in, Mode mode) {
  // The qualified name is needed: inside the unnamed namespace the plain name finds this
  // two-argument function first, which hides the shared helper that takes a callable.
  return varn::failure_of([&] { (void)compute_link_chart(in, mode); });
}

bool names_the_arithmetic(const RunFailure& failure) {
  return std::string_view(failure.where().file_name())
      .ends_with("calc/links/divider_arithmetic.cpp");
}

// The counts a chart keeps beside its digits are those the digits stand for, in every
// mode and at any step: on and off the raster, saturated, and below zero.
TEST(DividerArithmetic, CountsAreThoseOfTheDigits) {
  const double steps[] = {5, 6.25, 7, 2.5, 0.5, 12.5};
  const Mode modes[] = {Mode::HighBand, Mode::Step5k, Mode::Step6k25};
  // Each chart is also worked out in the record of the one before, of another mode, step
  // or frequency, as a plan does: every member is set anew.
  LinkChart reused;
  // Start values that a chart does not give: 4 and 2 digits where it has 10 and 6, and counts
  // above 1023 and 63. Digits or a count left unset in the reused record therefore differ from the
  // fresh chart.
  reused.transmit = reused.receive =
      LinkSide{BitString("1111"), BitString("10"), 99, true, true, 12345, 678};
  // The stride of 1.234567 MHz takes frequencies off the channel raster, and 900 MHz goes past the
  // caps on N. Receive gets two thirds of transmit, so it starts below the IF.
  for (std::int64_t hz = 0; hz <= 900'000'000; hz += 1'234'567) {
    const double tx = typed_mhz_from_hz(hz);
    const double rx = typed_mhz_from_hz(hz / 3 * 2);
    for (const Mode mode : modes) {
      for (const double step : steps) {
        const PassInputs inputs{tx, rx, typed("21.4"), step};
        const LinkChart chart = compute_link_chart(inputs, mode);
        for (const LinkSide* side : {&chart.transmit, &chart.receive}) {
          ASSERT_EQ(side->n_count, count_of(side->n_bits)) << hz << " Hz, step " << step;
          ASSERT_EQ(side->a_count, count_of(side->a_bits)) << hz << " Hz, step " << step;
        }
        compute_link_chart(inputs, mode, reused);
        for (const auto& [made, in_place] : {std::pair{&chart.transmit, &reused.transmit},
                                             std::pair{&chart.receive, &reused.receive}}) {
          ASSERT_EQ(in_place->n_bits, made->n_bits) << hz << " Hz, step " << step;
          ASSERT_EQ(in_place->a_bits, made->a_bits) << hz << " Hz, step " << step;
          // Compared as bits, since == takes -0.0 and 0.0 for equal.
          ASSERT_EQ(std::bit_cast<std::uint64_t>(in_place->a_value),
                    std::bit_cast<std::uint64_t>(made->a_value))
              << hz << " Hz, step " << step;
          ASSERT_EQ(in_place->n_saturated, made->n_saturated) << hz << " Hz, step " << step;
          ASSERT_EQ(in_place->a_saturated, made->a_saturated) << hz << " Hz, step " << step;
          ASSERT_EQ(in_place->n_count, made->n_count) << hz << " Hz, step " << step;
          ASSERT_EQ(in_place->a_count, made->a_count) << hz << " Hz, step " << step;
        }
      }
    }
  }
}

struct OverflowCase {
  const char* what;
  Mode mode;
  PassInputs inputs;
  bool overflows;
};

// The limit depends on the mode. HighBand fails where tx * 80 leaves the range of a double: 3e306
// * 80 = 2.4e308 does, 2e306 * 80 = 1.6e308 does not. Step5k fails where the whole kHz leave the
// signed 32-bit range, -2147483648 to 2147483647. Step6k25 accepts 1e300 and fails at 1e308, whose
// kHz no double can hold.
TEST(DividerArithmetic, OverflowEndsTheRunOnlyBeyondTheRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double if_mhz = typed("21.4");
  const OverflowCase cases[] = {
      {"HighBand huge tx", Mode::HighBand, PassInputs{1e308, 460, 0, 0}, true},
      {"HighBand tx * 80 beyond the double range", Mode::HighBand, PassInputs{3e306, 460, 0, 0},
       true},
      {"HighBand tx * 80 within the double range", Mode::HighBand, PassInputs{2e306, 460, 0, 0},
       false},
      {"HighBand huge rx", Mode::HighBand, PassInputs{450, 1e308, 0, 0}, true},
      {"HighBand rx not a number", Mode::HighBand, PassInputs{450, nan, 0, 0}, true},
      {"Step5k huge tx", Mode::Step5k, PassInputs{1e308, 150, if_mhz, 5}, true},
      {"Step5k huge rx", Mode::Step5k, PassInputs{150, 1e308, if_mhz, 5}, true},
      {"Step5k tx 2147483.648 MHz", Mode::Step5k, low_band("2147483.648", "150", if_mhz, 5), true},
      {"Step5k tx 2147483.647 MHz", Mode::Step5k, low_band("2147483.647", "150", if_mhz, 5), false},
      {"Step5k tx -2147483.648 MHz", Mode::Step5k, low_band("-2147483.648", "150", if_mhz, 5),
       false},
      {"Step5k tx -2147483.649 MHz", Mode::Step5k, low_band("-2147483.649", "150", if_mhz, 5),
       true},
      {"Step5k rx - IF 2147483.6 MHz", Mode::Step5k, low_band("150", "2147505", if_mhz, 5), false},
      {"Step5k rx - IF 2147484.6 MHz", Mode::Step5k, low_band("150", "2147506", if_mhz, 5), true},
      {"Step5k rx - IF far below", Mode::Step5k, low_band("150", "-3000000", if_mhz, 5), true},
      {"Step6k25 huge tx", Mode::Step6k25, PassInputs{1e308, 150, if_mhz, 6.25}, true},
      {"Step6k25 huge rx", Mode::Step6k25, PassInputs{150, 1e308, if_mhz, 6.25}, true},
      {"Step6k25 large tx within the range", Mode::Step6k25, PassInputs{1e300, 150, if_mhz, 6.25},
       false},
  };
  for (const OverflowCase& c : cases) {
    const std::optional<RunFailure> failure = failure_of(c.inputs, c.mode);
    ASSERT_EQ(failure.has_value(), c.overflows) << c.what;
    if (!failure) continue;
    EXPECT_EQ(failure->kind(), RunFailure::Kind::Error) << c.what;
    EXPECT_EQ(failure->message(), "Overflow") << c.what;
    EXPECT_TRUE(names_the_arithmetic(*failure)) << c.what << ": " << failure->where().file_name();
  }
}

TEST(DividerArithmetic, OverflowNamesTheStoreThatTrapped) {
  // The receive side is worked out first, so each side's trap names its own line.
  const std::optional<RunFailure> rx = failure_of(PassInputs{450, 1e308, 0, 0}, Mode::HighBand);
  const std::optional<RunFailure> tx = failure_of(PassInputs{1e308, 460, 0, 0}, Mode::HighBand);
  const std::optional<RunFailure> both = failure_of(PassInputs{1e308, 1e308, 0, 0}, Mode::HighBand);
  ASSERT_TRUE(rx && tx && both);
  // Both traps lie in the same source file, so the line is what tells the sides apart. With both
  // inputs too large the receive line is expected, which ties the test to the order in which the
  // sides are worked out.
  EXPECT_NE(rx->where().line(), tx->where().line());
  EXPECT_EQ(both->where().line(), rx->where().line());
}

// ---- The chart encodes the channel: every channel of each raster --------------------

struct IfEntry {
  const char* what;
  double if_mhz;            // what the pass holds
  std::int64_t nominal_hz;  // the IF the operator means
};

// The sweeps place a receive channel nominal_hz above f and expect the chart to show f exactly,
// also with the default, where the IF held is not quite the nominal one.
const IfEntry if_entries[] = {
    {"IF typed 21.4", typed("21.4"), 21'400'000},
    {"IF typed 10.7", typed("10.7"), 10'700'000},
    {"IF left at its default", default_if_mhz, 10'700'000},
};

// Counts the channels whose chart encodes another frequency, and keeps the first.
class ChannelCheck {
 public:
  // Errors are counted instead of reported one by one, since a sweep runs over tens of thousands
  // of channels. typed_hz serves the message alone; on the receive side it differs from channel_hz
  // by the IF.
  void expect(std::int64_t encoded_hz, std::int64_t channel_hz, std::int64_t typed_hz) {
    ++channels_;
    if (encoded_hz == channel_hz) return;
    if (wrong_++ == 0)
      first_ = "typed " + std::to_string(typed_hz) + " Hz: chart encodes " +
               std::to_string(encoded_hz) + " Hz instead of " + std::to_string(channel_hz);
  }
  // Has to be called at the end of a sweep, as expect fails no test by itself. The number of
  // channels is checked too, because a loop with wrong bounds would otherwise pass by testing too
  // little.
  void report(const std::string& what, std::int64_t expected_channels) const {
    EXPECT_EQ(channels_, expected_channels) << what;
    EXPECT_EQ(wrong_, 0) << what << ", first: " << first_;
  }

 private:
  std::int64_t channels_ = 0;
  std::int64_t wrong_ = 0;
  std::string first_;
};

// Undoes the split of the HighBand count: 64 * 562 + 33 = 36001 steps of 12.5 kHz give 450012500
// Hz.
std::int64_t high_band_hz(const LinkSide& side) {
  return (64 * count_of(side.n_bits) + count_of(side.a_bits)) * 12'500;
}
// 750 and 10 give 150000000 + 50000 = 150050000 Hz. A counts 5 kHz here, so the result holds for
// charts made with step 5.
std::int64_t step_5k_hz(const LinkSide& side) {
  return count_of(side.n_bits) * 200'000 + count_of(side.a_bits) * 5'000;
}
// 554 and 17 give 138500000 + 106250 = 138606250 Hz, the f of a 160.00625 MHz receive entry with
// IF 21.4.
std::int64_t step_6k25_hz(const LinkSide& side) {
  return count_of(side.n_bits) * 250'000 + count_of(side.a_bits) * 6'250;
}

// HighBand: transmit 200 to 819.1875 MHz; receive 21.4 to 840.5875 MHz, so that
// receive - 21.4 MHz covers the whole 16-bit count from 0 to 819.1875 MHz.
TEST(ChannelProperty, HighBandEveryChannel) {
  ChannelCheck tx;
  for (std::int64_t hz = 200'000'000; hz <= 819'187'500; hz += 12'500) {
    const LinkChart chart =
        compute_link_chart(PassInputs{typed_mhz_from_hz(hz), 460, 0, 0}, Mode::HighBand);
    tx.expect(high_band_hz(chart.transmit), hz, hz);
  }
  tx.report("HighBand transmit", 49'536);

  ChannelCheck rx;
  for (std::int64_t f = 0; f <= 819'187'500; f += 12'500) {
    const std::int64_t rx_hz = f + 21'400'000;
    const LinkChart chart =
        compute_link_chart(PassInputs{450, typed_mhz_from_hz(rx_hz), 0, 0}, Mode::HighBand);
    // The receive chart stands for the channel less 21.4 MHz, so f is the expected value and rx_hz
    // goes along for the message.
    rx.expect(high_band_hz(chart.receive), f, rx_hz);
  }
  rx.report("HighBand receive", 65'536);
}

// Step5k with step 5: transmit 0.005 to 199.995 MHz (the low band); receive from the
// IF up to IF + 204.795 MHz, so that f covers every N count from 0 to 1023.
TEST(ChannelProperty, Step5kEveryChannel) {
  for (const IfEntry& entry : if_entries) {
    ChannelCheck tx;
    for (std::int64_t hz = 5'000; hz <= 199'995'000; hz += 5'000) {
      const LinkChart chart =
          compute_link_chart(PassInputs{typed_mhz_from_hz(hz), 150, entry.if_mhz, 5}, Mode::Step5k);
      tx.expect(step_5k_hz(chart.transmit), hz, hz);
    }
    tx.report(std::string("Step5k transmit, ") + entry.what, 39'999);

    ChannelCheck rx;
    for (std::int64_t f = 0; f <= 204'795'000; f += 5'000) {
      const std::int64_t rx_hz = f + entry.nominal_hz;
      const LinkChart chart = compute_link_chart(
          PassInputs{150, typed_mhz_from_hz(rx_hz), entry.if_mhz, 5}, Mode::Step5k);
      rx.expect(step_5k_hz(chart.receive), f, rx_hz);
    }
    // 1024 values of N times 40 of A (200 kHz / 5 kHz) make 40960 channels.
    rx.report(std::string("Step5k receive, ") + entry.what, 40'960);
  }
}

// Step6k25: transmit 0.00625 to 199.99375 MHz; receive from the IF up to
// IF + 255.99375 MHz, so that f covers every N count and every A count below 250 kHz.
TEST(ChannelProperty, Step6k25EveryChannel) {
  for (const IfEntry& entry : if_entries) {
    ChannelCheck tx;
    for (std::int64_t hz = 6'250; hz <= 199'993'750; hz += 6'250) {
      const LinkChart chart = compute_link_chart(
          PassInputs{typed_mhz_from_hz(hz), 150, entry.if_mhz, 6.25}, Mode::Step6k25);
      tx.expect(step_6k25_hz(chart.transmit), hz, hz);
    }
    tx.report(std::string("Step6k25 transmit, ") + entry.what, 31'999);

    ChannelCheck rx;
    for (std::int64_t f = 0; f <= 255'993'750; f += 6'250) {
      const std::int64_t rx_hz = f + entry.nominal_hz;
      const LinkChart chart = compute_link_chart(
          PassInputs{150, typed_mhz_from_hz(rx_hz), entry.if_mhz, 6.25}, Mode::Step6k25);
      rx.expect(step_6k25_hz(chart.receive), f, rx_hz);
    }
    // 1024 values of N times the 40 steps of 6.25 kHz in 250 kHz make 40960 again. A stays at 39
    // or below, though its six digits could hold 63.
    rx.report(std::string("Step6k25 receive, ") + entry.what, 40'960);
  }
}

}  // namespace
}  // namespace varn
