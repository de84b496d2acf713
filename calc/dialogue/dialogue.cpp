/*
 * Leads the operator through pass after pass: title, questions, chart on the screen and, on
 * request, the printed report. read_pass_entries only gathers what is typed and leaves defaults
 * and mode to settle_pass, whose result then feeds the chart, the screen and the report alike.
 */
#include "calc/dialogue/dialogue.hpp"

#include "calc/dialogue/link_chart_screen.hpp"
#include "calc/dialogue/link_report.hpp"
#include "calc/links/divider_arithmetic.hpp"
#include "calc/links/pass_entries.hpp"
#include "console/console.hpp"

namespace varn {

namespace {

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
  // The raw entries are kept apart from the pass, so a pass that ends at the first question
  // carries none of them.
  PassInputs typed;
  typed.tx_mhz = console.input_number("                   ENTER TRANSMIT FREQUENCY IN MHZ ");
  if (typed.tx_mhz == 0) {
    pass.ended = true;
    return pass;
  }
  console.print_text("", true);
  typed.rx_mhz = console.input_number("                   ENTER RECEIVE FREQUENCY IN MHZ");
  // The transmit entry decides whether the IF and the step are asked for; in the high band both
  // reach settle_pass as PassInputs starts them.
  if (!is_high_band(typed.tx_mhz)) {
    console.print_text("", true);
    typed.if_mhz = console.input_number("                   ENTER IF FREQUENCY 10.7 OR 21.4 ");
    console.print_text("", true);
    typed.step_khz =
        console.input_number("                   ENTER DIVISION RATIO 5KHZ OR 6.25 KHZ ");
  }
  const SettledPass settled = settle_pass(typed);
  pass.inputs = settled.inputs;
  pass.mode = settled.mode;
  return pass;
}

void run_dialogue(Console& console, PrinterChannel& printer) {
  for (;;) {
    console.clear_screen();
    console.beep(2000, 2);
    write_title(console);
    const PassEntries pass = read_pass_entries(console);
    // This test must come before the chart: an ended pass has no entries to compute from, and its
    // mode is just the initial one.
    if (pass.ended) return;
    const LinkChart chart = compute_link_chart(pass.inputs, pass.mode);
    // The call waits for a key, which keeps the chart in view until then; the next turn of the
    // loop clears it.
    if (show_link_chart(console, pass.inputs, pass.mode, chart)) {
      print_link_report(printer, pass.inputs, pass.mode, chart);
    }
  }
}

}  // namespace varn
