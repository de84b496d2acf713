/*
 * Draws the link chart into a console's screen model and compares whole rows, the cursor and the
 * returned answer with what is expected. Each test passes frequencies, a mode and the key to be
 * read to the fixture, which computes the links, shows the chart and keeps the console, so the
 * rows can be read only after that call. The cases cover both bands, full and empty columns, and
 * the choice of a report.
 */
#include "calc/dialogue/link_chart_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/links/divider_arithmetic.hpp"
#include "console/console.hpp"
#include "tests/support/pipe.hpp"

namespace varn {
namespace {

// The chart drawn on a console whose keys come from a pipe and whose screen lives
// only in the model.
class ChartScreenTest : public ::testing::Test {
 protected:
  // Returns true when the key asks for the report. Every call replaces the console but keeps the
  // pipe, so a key left unread would still be there for the next call.
  bool show(const PassInputs& in, Mode mode, const std::string& keys) {
    keys_.put(keys);
    ConsoleStreams streams;
    streams.input_fd = keys_.read_end();
    streams.input_is_keyboard = false;
    streams.output_is_screen = true;
    streams.screen_fd = -1;
    console_ = std::make_unique<Console>(streams);
    return show_link_chart(*console_, in, mode, compute_link_chart(in, mode));
  }
  [[nodiscard]] std::string row(int r) const { return std::string(console_->screen().row_text(r)); }
  [[nodiscard]] std::string row_start(int r, std::size_t n) const { return row(r).substr(0, n); }

  // Declared before the console so that it is destroyed after it: the console holds this pipe's
  // read end.
  Pipe keys_;
  std::unique_ptr<Console> console_;
};

// Fills up to the 80 columns of a row, so a comparison also proves the rest blank. The text must
// not exceed 80 characters, or the unsigned subtraction wraps.
std::string padded(std::string_view text) {
  return std::string(text) + std::string(80 - text.size(), ' ');
}

// N 9 to N 0 stand on rows 6 to 15 and A 5 to A 0 on rows 16 to 21; a digit 1 prints OPEN.
// Transmit A 100001 thus marks rows 16 and 21.
TEST_F(ChartScreenTest, HighBandChartStandsOnItsFixedRowsAndColumns) {
  ASSERT_FALSE(show(PassInputs{450.0125, 460.0125, 0, 0}, Mode::HighBand, "x"));
  EXPECT_EQ(row(3), padded("TRANSMIT  450.0125 MHZ            RECIEVE  460.0125 MHZ"));
  EXPECT_EQ(row(3).substr(34, 7), "RECIEVE");  // columns 35 to 41
  // Transmit N 1000110010 / A 100001, receive N 1000100100 / A 010001.
  const std::vector<std::pair<int, std::string>> rows = {
      {6,
       "    OPEN N 9                     "
       "    OPEN N 9 "},
      {10,
       "    OPEN N 5                     "
       "    OPEN N 5 "},
      {11, "    OPEN N 4 "},
      {13, std::string(33, ' ') + "    OPEN N 2 "},
      {14, "    OPEN N 1 "},
      {16, "    OPEN A 5 "},
      {17, std::string(33, ' ') + "    OPEN A 4 "},
      {21,
       "    OPEN A 0                     "
       "    OPEN A 0 "},
      {23, "     PRESS ANY KEY TO CONTINUE OR (P) TO PRINT"},
  };
  // 26 entries let rows 1 to 25 index directly.
  std::vector<bool> written(26, false);
  for (const auto& [r, text] : rows) {
    EXPECT_EQ(row(r), padded(text)) << "row " << r;
    written[static_cast<std::size_t>(r)] = true;
  }
  for (int r = 1; r <= 25; ++r) {
    if (!written[static_cast<std::size_t>(r)] && r != 3) {
      EXPECT_EQ(row(r), padded("")) << "row " << r;
    }
  }
  EXPECT_EQ(console_->screen().cursor_row(), 24);
  EXPECT_EQ(console_->screen().cursor_column(), 1);
}

TEST_F(ChartScreenTest, LowBandModesShareTheirHeaderAndPrompt) {
  for (Mode mode : {Mode::Step5k, Mode::Step6k25}) {
    const double step = mode == Mode::Step5k ? 5 : 6.25;
    ASSERT_FALSE(show(PassInputs{150.05, 155.05, 10.69999980926513671875, step}, mode, "\r"));
    EXPECT_EQ(row(3), padded("TRANSMIT  150.05 MHZ              RECIEVE  155.05 MHZ"));
    // Here two blanks stand on each side of (P), where the high band has one.
    EXPECT_EQ(row(23), padded("     PRESS ANY KEY TO CONTINUE OR  (P)  TO PRINT"));
  }
}

TEST_F(ChartScreenTest, SaturatedSideFillsItsColumnAndAnEmptySideLeavesItBlank) {
  // 900 MHz saturates the transmit count; a receive frequency below the IF offset
  // of the high band gives a negative count and no links.
  ASSERT_FALSE(show(PassInputs{900, 10, 0, 0}, Mode::HighBand, " "));
  for (int r = 6; r <= 15; ++r)
    EXPECT_EQ(row(r), padded("    OPEN N " + std::to_string(15 - r) + " ")) << r;
  for (int r = 16; r <= 21; ++r)
    EXPECT_EQ(row(r), padded("    OPEN A " + std::to_string(21 - r) + " ")) << r;
}

TEST_F(ChartScreenTest, OnlyPOrLowerPAsksForTheReport) {
  struct Case {
    std::string key;
    bool report;
  };
  for (const Case& c : {Case{"P", true}, Case{"p", true}, Case{"q", false}, Case{"\r", false},
                        Case{" ", false}, Case{"\x03", false}, Case{"\n", false}}) {
    // The key's code is printed on failure, since some keys are unprintable.
    EXPECT_EQ(show(PassInputs{450.0125, 0, 0, 0}, Mode::HighBand, c.key), c.report)
        << int(c.key[0]);
  }
}

TEST_F(ChartScreenTest, ReceiveEntryOfZeroShowsTheTransmitFrequencyTwice) {
  // The dialogue puts the transmit frequency in place of a receive entry of 0.
  ASSERT_FALSE(show(PassInputs{421.4, 421.4, 0, 0}, Mode::HighBand, "x"));
  // Twelve blanks follow the first MHZ, so this shorter number moves RECIEVE to column 32 from 35.
  EXPECT_EQ(row(3), padded("TRANSMIT  421.4 MHZ            RECIEVE  421.4 MHZ"));
}

}  // namespace
}  // namespace varn
