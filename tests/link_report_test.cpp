/*
 * Compares the printed link report, byte for byte, with text built from the same small pieces.
 * Each test fills in pass inputs and a link chart, prints through a real printer channel onto
 * paper held in memory, and reads that paper back. The paper gathers everything printed during a
 * test, so a test that prints several cases clears it between them. The layout depends on the
 * mode: the high band has an empty line before both A lists, the low band only before the transmit
 * one.
 */
#include "calc/dialogue/link_report.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "calc/links/divider_arithmetic.hpp"
#include "console/printer/printer_channel.hpp"
#include "tests/support/memory_printer.hpp"

namespace varn {
namespace {

// Bits are printed in the order given, so callers list them highest first. Every line has four
// blanks in front and one blank before its line end, such as "    OPEN N 9 " for bit 9.
std::string links(const char* kind, std::initializer_list<int> bits) {
  std::string out;
  for (int bit : bits) out += std::string("    OPEN ") + kind + " " + std::to_string(bit) + " \r\n";
  return out;
}

std::string seven_empty_lines() { return "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"; }

class LinkReportTest : public ::testing::Test {
 protected:
  // Returns all that the paper has received so far, not just this report.
  std::string print(const PassInputs& in, Mode mode, const LinkChart& chart) {
    print_link_report(printer_, in, mode, chart);
    return paper_.received;
  }
  // Declared before printer_ because members are built in order and the device made for printer_
  // is handed this log.
  MemoryPrinterLog paper_;
  PrinterChannel printer_{std::make_unique<MemoryPrinter>(paper_)};
};

// Transmit N 562 and A 33 make 562 * 64 + 33 = 36001 steps of 12.5 kHz, which is 450.0125 MHz.
// Receive N 548 and A 17 make 35089 steps or 438.6125 MHz, 21.4 MHz below the receive frequency.
TEST_F(LinkReportTest, HighBandReportListsBothSidesWithAnEmptyLineBeforeEachAList) {
  const PassInputs in{450.0125, 460.0125, 0, 0};
  const std::string expected = "TRANSMIT  450.0125 MHZ\r\n\r\n" + links("N", {9, 5, 4, 1}) +
                               "\r\n" + links("A", {5, 0}) + "  RECIEVE  460.0125 MHZ\r\n\r\n" +
                               links("N", {9, 5, 2}) + "\r\n" + links("A", {4, 0}) +
                               seven_empty_lines();
  EXPECT_EQ(print(in, Mode::HighBand, compute_link_chart(in, Mode::HighBand)), expected);
}

TEST_F(LinkReportTest, LowBandReportIndentsTheTransmitHeaderAndJoinsTheReceiveLists) {
  // The third value is 10.7 as single precision holds it. Transmit N 750 and A 10 make 750 * 40 +
  // 10 = 30010 steps of 5 kHz, or 150.05 MHz; receive N 721 and A 30 make 28870 steps, or 144.35
  // MHz.
  const PassInputs in{150.05, 155.05, 10.69999980926513671875, 5};
  const std::string expected = "  TRANSMIT  150.05 MHZ\r\n\r\n" +
                               links("N", {9, 7, 6, 5, 3, 2, 1}) + "\r\n" + links("A", {3, 1}) +
                               "  RECIEVE  155.05 MHZ\r\n\r\n" + links("N", {9, 7, 6, 4, 0}) +
                               links("A", {4, 3, 2, 1}) + seven_empty_lines();
  EXPECT_EQ(print(in, Mode::Step5k, compute_link_chart(in, Mode::Step5k)), expected);
}

TEST_F(LinkReportTest, ReportWithoutLinksHasItsFixedLineCount) {
  struct Case {
    // The high band has two headers, an empty line after each, one before each A list and seven at
    // the end: 2 + 2 + 2 + 7 = 13. The low band lacks the one before the receive A list, hence 12.
    Mode mode;
    int lines;
  };
  for (const Case& c :
       {Case{Mode::HighBand, 13}, Case{Mode::Step5k, 12}, Case{Mode::Step6k25, 12}}) {
    paper_.received.clear();
    LinkChart chart;
    for (LinkSide* side : {&chart.transmit, &chart.receive}) {
      side->n_bits = BitString("0000000000");
      side->a_bits = BitString("000000");
    }
    const std::string paper = print(PassInputs{1, 1, 0, 5}, c.mode, chart);
    int line_ends = 0;
    for (std::size_t at = paper.find("\r\n"); at != std::string::npos;
         at = paper.find("\r\n", at + 2))
      ++line_ends;
    EXPECT_EQ(line_ends, c.lines);
    EXPECT_EQ(paper.find("OPEN"), std::string::npos);
  }
}

// The report converts the A count by the step alone: A5k for a step of 5, A6k25 for
// any other, while the screen's digits follow the mode.
TEST_F(LinkReportTest, LowBandADigitsAreConvertedAgainByTheStep) {
  struct Case {
    double step_khz;
    Mode mode;
    double a_value;
    std::string a_lines;
  };
  // All six A digits of the chart are ones, so a report that printed them would list six links.
  // Instead the count decides: 2 at a step of 5 is A1, while 25 at a step of 12.5 is 25 / 6.25 =
  // 4, which is A2. A count of 2.5 at a step of 10 is less than one unit of 6.25 and opens
  // nothing.
  for (const Case& c : {Case{10, Mode::Step5k, 2.5, ""}, Case{5, Mode::Step5k, 2, links("A", {1})},
                        Case{6.25, Mode::Step6k25, 6.25, links("A", {0})},
                        Case{12.5, Mode::Step5k, 25, links("A", {2})}}) {
    paper_.received.clear();
    LinkChart chart;
    chart.transmit = LinkSide{BitString("0000000000"), BitString("111111"), c.a_value};
    chart.receive = LinkSide{BitString("0000000000"), BitString("111111"), 0};
    const std::string paper = print(PassInputs{150, 150, 0, c.step_khz}, c.mode, chart);
    // With no N links open, the empty line after the header and the one before the A list follow
    // each other directly. The comparison stops at the receive header because the case varies the
    // transmit side alone.
    const std::string expected_start = "  TRANSMIT  150 MHZ\r\n\r\n\r\n" + c.a_lines + "  RECIEVE ";
    EXPECT_EQ(paper.substr(0, expected_start.size()), expected_start) << "step " << c.step_khz;
  }
}

TEST_F(LinkReportTest, TwoReportsFollowEachOtherOnTheSameChannel) {
  const PassInputs in{450.0125, 460.0125, 0, 0};
  const LinkChart chart = compute_link_chart(in, Mode::HighBand);
  const std::string once = print(in, Mode::HighBand, chart);
  // The paper still holds the first report, so the second must come out identical for the whole to
  // be the first one doubled.
  const std::string twice = print(in, Mode::HighBand, chart);
  EXPECT_EQ(twice, once + once);
}

}  // namespace
}  // namespace varn
