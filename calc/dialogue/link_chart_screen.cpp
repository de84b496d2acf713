/*
 * Draws the chart by placing the cursor: a header with both frequencies, then for each side a line
 * per open link on a row fixed by the digit's position, and last a prompt whose key decides about
 * printing. Both sides use the same rows and differ by column, so a link is found at the same
 * height on either side.
 */
#include "calc/dialogue/link_chart_screen.hpp"

#include <string_view>

#include "console/console.hpp"

namespace varn {

namespace {

constexpr int first_bit_row = 6;  // N9 of both columns; A0 lands on row 21
constexpr int transmit_column = 1;
constexpr int receive_column = 34;

// One line per "1" digit, on the digit's own row; a "0" leaves its row empty.
void draw_links(Console& console, const BitString& digits, int first_row, int column,
                std::string_view text) {
  const auto count = static_cast<int>(digits.size());
  for (int k = 0; k < count; ++k) {
    if (digits[static_cast<std::size_t>(k)] != '1') continue;
    // The digits run from the highest link down. Of ten N digits, k = 0 is N9 on row 6 and k = 9
    // is N0 on row 15. As each line is placed by itself, line ends printed between the columns do
    // not shift the links.
    console.locate(first_row + k, column);
    console.print_text(text);
    console.print_number(count - 1 - k, true);
  }
}

}  // namespace

bool show_link_chart(Console& console, const PassInputs& inputs, Mode mode,
                     const LinkChart& chart) {
  const bool high_band = mode == Mode::HighBand;
  console.clear_screen();
  console.print_text("", true);
  console.print_text("", true);
  console.print_text("TRANSMIT ");
  console.print_number(inputs.tx_mhz);
  console.print_text(high_band ? "MHZ            RECIEVE " : "MHZ              RECIEVE ");
  console.print_number(inputs.rx_mhz);
  console.print_text("MHZ", true);
  console.print_text("", true);

  draw_links(console, chart.transmit.n_bits, first_bit_row, transmit_column, "    OPEN N");
  console.print_text("", true);
  // The offset of 10 is the length of the N field: six A digits then take rows 16 to 21, directly
  // below N0.
  draw_links(console, chart.transmit.a_bits, first_bit_row + 10, transmit_column, "    OPEN A");
  draw_links(console, chart.receive.n_bits, first_bit_row, receive_column, "    OPEN N");
  if (high_band) console.print_text("", true);
  draw_links(console, chart.receive.a_bits, first_bit_row + 10, receive_column, "    OPEN A");
  console.print_text("", true);

  // Row 23 lies below the last link row, 21, so the prompt overwrites no link.
  console.locate(23, 6);
  console.print_text(high_band ? "PRESS ANY KEY TO CONTINUE OR (P) TO PRINT"
                               : "PRESS ANY KEY TO CONTINUE OR  (P)  TO PRINT",
                     true);
  const KeyText key = console.wait_key();
  return key == "P" || key == "p";
}

}  // namespace varn
