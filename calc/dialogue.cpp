/*
 * Runs the operator's passes in a loop: read the entries, compute the chart, show it, and print a
 * report if the key pressed at the chart asks for one. read_pass_entries also fills in the
 * defaults and picks the mode, so chart, screen and report work from the same completed inputs. A
 * transmit entry of 0 ends the loop.
 */
#include "calc/dialogue.hpp"

#include "calc/divider_arithmetic.hpp"
#include "calc/link_chart_screen.hpp"
#include "calc/link_report.hpp"
#include "console/console.hpp"

namespace varn {

namespace {

// An IF entry of 0 stands for 10.7 MHz as a single-precision value, not the double 10.7.
constexpr double default_if_mhz = 10.69999980926513671875;
constexpr double default_step_khz = 5;
constexpr double high_band_from_mhz = 200;
constexpr double step_6k25 = 6.25;

void write_title(Console& console) {
  console.print_text("", true);
  console.print_text("", true);
  console.print_text("                          **** VARN PROGRAM ****", true);
  console.print_text("                      ", true);
  console.print_text("", true);
  console.print_text("", true);
  console.print_text("", true);
  console.print_text("    ");
  console.print_text("", true);
  console.print_text("", true);
}

}  // namespace

PassEntries read_pass_entries(Console& console) {
  PassEntries pass;
  PassInputs& in = pass.inputs;
  in.tx_mhz = console.input_number("                   ENTER TRANSMIT FREQUENCY IN MHZ ");
  if (in.tx_mhz == 0) {
    pass.ended = true;
    return pass;
  }
  console.print_text("", true);
  in.rx_mhz = console.input_number("                   ENTER RECEIVE FREQUENCY IN MHZ");
  // A receive entry of 0 means the transmit frequency is used for both: 146.52 and 0 give 146.52
  // twice.
  if (in.rx_mhz == 0) in.rx_mhz = in.tx_mhz;
  // The transmit frequency alone picks the band, and 200 itself is already high. The return leaves
  // the IF and the step as PassInputs starts them, with no question asked.
  if (in.tx_mhz >= high_band_from_mhz) {
    pass.mode = Mode::HighBand;
    return pass;
  }
  console.print_text("", true);
  in.if_mhz = console.input_number("                   ENTER IF FREQUENCY 10.7 OR 21.4 ");
  if (in.if_mhz == 0) in.if_mhz = default_if_mhz;
  console.print_text("", true);
  in.step_khz = console.input_number("                   ENTER DIVISION RATIO 5KHZ OR 6.25 KHZ ");
  if (in.step_khz == 0) in.step_khz = default_step_khz;
  // The default must be filled in before this choice. An entry of 0 has become 5 by now and
  // selects Step5k; so does a step such as 12.5, which stays in the inputs as typed. 6.25 is exact
  // in binary, so equality is enough.
  pass.mode = in.step_khz == step_6k25 ? Mode::Step6k25 : Mode::Step5k;
  return pass;
}

void run_dialogue(Console& console, PrinterChannel& printer) {
  for (;;) {
    console.clear_screen();
    console.beep(2000, 2);
    write_title(console);
    const PassEntries pass = read_pass_entries(console);
    if (pass.ended) return;
    const LinkChart chart = compute_link_chart(pass.inputs, pass.mode);
    if (show_link_chart(console, pass.inputs, pass.mode, chart)) {
      print_link_report(printer, pass.inputs, pass.mode, chart);
    }
  }
}

}  // namespace varn
