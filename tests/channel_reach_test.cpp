#include "calc/channel/channel_reach.hpp"

#include <gtest/gtest.h>

#include <string>

#include "calc/links/link_reach.hpp"
#include "console/number/number_slips.hpp"
#include "console/number/number_syntax.hpp"

namespace varn {
namespace {

double entry(const char* text) { return parse_entry(text).value; }

SettledPass pass(double tx, double rx = 0, double if_mhz = 0, double step = 0) {
  return settle_pass(PassInputs{tx, rx, if_mhz, step});
}

// Every link open, worked out by hand: N 1023 and A 63 in each mode's units.
TEST(ChannelReach, TheHighestEachModesLinksGive) {
  struct Case {
    Mode mode;
    Side side;
    double if_mhz, step;
    const char* mhz;
  };
  const Case cases[] = {
      // (64 x 1023 + 63) x 12.5 kHz, and 21.4 MHz above it on the receive side.
      {Mode::HighBand, Side::Transmit, 0, 0, "819.1875"},
      {Mode::HighBand, Side::Receive, 0, 0, "840.5875"},
      // 1023 x 200 kHz + 63 x step, and the IF on the receive side (10.7 by default).
      {Mode::Step5k, Side::Transmit, 10.7, 5, "204.915"},
      {Mode::Step5k, Side::Receive, 10.7, 5, "215.615"},
      {Mode::Step5k, Side::Receive, 21.4, 12.5, "226.7875"},
      // 1023 x 250 kHz + 63 x 6.25 kHz.
      {Mode::Step6k25, Side::Transmit, 21.4, 6.25, "256.14375"},
  };
  for (const Case& c : cases) {
    const ChannelTerms terms = channel_terms(PassInputs{0, 0, c.if_mhz, c.step});
    EXPECT_EQ(highest_reach_mhz(c.mode, c.side, terms).to_string(), c.mhz) << c.mhz;
  }
}

// Twice the reach is the line: up to it the channel is charted (saturated), beyond it
// the frequency is refused; below zero only the transmit side is.
TEST(ChannelReach, FarBeyondOrBelowZeroIsAFault) {
  EXPECT_FALSE(reach_fault(pass(entry("1638.375")), Side::Transmit));
  EXPECT_TRUE(reach_fault(pass(entry("1638.3751")), Side::Transmit));
  EXPECT_FALSE(reach_fault(pass(entry("146.52"), entry("431.23")), Side::Receive));
  EXPECT_TRUE(reach_fault(pass(entry("146.52"), entry("431.24")), Side::Receive));
  EXPECT_TRUE(reach_fault(pass(-0.5), Side::Transmit));
  // A receive frequency below zero is a side all closed (`negative`), not a slip.
  EXPECT_FALSE(reach_fault(pass(entry("146.52"), -5), Side::Receive));
  const std::optional<ReachFault> fault = reach_fault(pass(146520), Side::Transmit);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->reach_mhz.to_string(), "819.1875");
  EXPECT_EQ(fault->asked_mhz.to_string(), "146520");
}

TEST(ChannelReach, TheTextNamesTheLikelySlip) {
  struct Case {
    double tx, rx;
    Side side;
    const char* typed;
    const char* text;
  };
  const Case cases[] = {
      {146520, 0, Side::Transmit, "146520",
       "146520 MHz is beyond what the links reach (819.1875 MHz): kHz typed for MHz?"},
      {146520000, 0, Side::Transmit, "",
       "146520000 MHz is beyond what the links reach (819.1875 MHz): Hz typed for MHz?"},
      {154280, 0, Side::Transmit, "154 280",
       "154280 MHz is beyond what the links reach (819.1875 MHz): '154 280' has a blank "
       "inside, read as nothing (a thousands separator?)"},
      {entry("146.52"), 146520, Side::Receive, "146520",
       "146520 MHz is beyond what the links reach (215.615 MHz): kHz typed for MHz?"},
      // 1.6384 MHz is no radio's channel: no slip to name.
      {entry("1638.4"), 0, Side::Transmit, "1638.4",
       "1638.4 MHz is beyond what the links reach (819.1875 MHz)"},
      {1e300, 0, Side::Transmit, " 1E300 ",
       "1E300 MHz is beyond what the links reach (819.1875 MHz)"},
      {-146.52, 0, Side::Transmit, "-146.52",
       "-146.52 MHz is below zero: no link setting transmits there"},
  };
  for (const Case& c : cases) {
    const std::optional<ReachFault> fault = reach_fault(pass(c.tx, c.rx), c.side);
    ASSERT_TRUE(fault) << c.text;
    EXPECT_EQ(reach_fault_text(*fault, c.typed), c.text);
  }
}

TEST(NumberSlips, ABlankBetweenDigits) {
  for (const char* text : {"154 280", "1 5 5.05", "146.5 2", "1  2"}) {
    EXPECT_TRUE(has_blank_between_digits(text)) << text;
  }
  for (const char* text : {"", " 146.52 ", "146. 52", "146 .52", "- 5", "146.52 MHz", "1E 3"}) {
    EXPECT_FALSE(has_blank_between_digits(text)) << text;
  }
}

}  // namespace
}  // namespace varn
