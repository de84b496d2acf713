#pragma once
// The dialogue loop: one pass per radio (title, entries, mode, chart, optional
// report), over and over, until the operator enters a transmit frequency of 0.

#include "calc/links/link_chart.hpp"

namespace varn {

class Console;
class PrinterChannel;

// The entries of one pass and the mode they select; the transmit entry 0 leaves
// `ended` set and reads nothing more.
struct PassEntries {
  bool ended = false;
  PassInputs inputs;
  Mode mode = Mode::HighBand;
};

[[nodiscard]] PassEntries read_pass_entries(Console& console);

// Runs passes until a transmit entry of 0; every failure leaves as a RunFailure.
void run_dialogue(Console& console, PrinterChannel& printer);

}  // namespace varn
