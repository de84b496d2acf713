#pragma once
// The program's run frame: start-up, the dialogue, and the three ways a run ends
// (normal end, failure report, break end), each putting the terminal back.

#include "console/run_failure.hpp"

namespace varn {

class Console;
class PrinterChannel;

// Runs the dialogue on an open console and printer until the run ends, and writes
// the failure report or the break end when it ends that way. Returns the exit code:
// 0 for every end but a write error on standard output, which ends the run at once
// with 1 and its line on standard error.
int run_to_end(Console& console, PrinterChannel& printer);

// The end sequence of a failure that reached the program entry; returns the exit
// code. The failure's detail goes to standard error once the terminal is back.
int end_run(Console& console, PrinterChannel& printer, const RunFailure& failure);

// The whole program on the process's own standard streams and printer device.
int run_program();

}  // namespace varn
