#include "calc/dialogue/run_frame.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "calc/dialogue/dialogue.hpp"
#include "calc/dialogue/failure_location.hpp"
#include "console/console.hpp"
#include "console/printer/printer_channel.hpp"
#include "console/program_name.hpp"
#include "console/screen/write_all.hpp"

namespace varn {

namespace {

// Eight characters: the module name and three blanks.
constexpr std::string_view module_name_field = "VARNN   ";

// A non-blank NO87 is echoed, with a line end, at start-up. It is a text like any
// other: on the screen its control codes show as "?" and cannot act on the terminal;
// a redirected output gets its bytes as they are.
void echo_no87(Console& console) {
  const char* value = std::getenv("NO87");
  if (value == nullptr) return;
  const std::string_view text = value;
  if (text.find_first_not_of(' ') == std::string_view::npos) return;
  console.write_text(text);
  console.end_line();
  // Shown before the first pass clears the screen.
  console.flush();
}

// The last key wait of an interactive end, after a moment's pause and with what
// was typed ahead thrown away.
void await_last_key(Console& console) {
  if (!console.interactive()) return;
  console.end_line();
  console.write_text("Hit any key to return to system");
  console.pause_a_moment();
  console.discard_typeahead();
  try {
    (void)console.wait_key();
  } catch (const RunFailure& failure) {
    // The keyboard is gone; there is nothing left to wait for. A lost output
    // still ends the run as such.
    if (!failure.detail().empty()) throw;
  }
  console.end_line();
}

// The report of an Error or a Break on the screen, with the printer closed.
void write_report(Console& console, PrinterChannel& printer, const RunFailure& failure) {
  switch (failure.kind()) {
    case RunFailure::Kind::Quiet:
      break;
    case RunFailure::Kind::Error: {
      std::string report = failure.message();
      report += " in module ";
      report += module_name_field;
      report += " at address ";
      report += format_failure_location(failure_location(failure.where()));
      console.end_line();
      console.write_text(report);
      console.end_line();
      console.flush();
      printer.close_printer();
      await_last_key(console);
      break;
    }
    case RunFailure::Kind::Break:
      console.discard_typeahead();
      console.write_text("*Break*");
      console.flush();
      printer.close_printer();
      await_last_key(console);
      break;
  }
  console.flush();
}

void write_error_line(const std::string& line) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program_name.size()), program_name.data(),
               line.c_str());
}

void write_detail(const RunFailure& failure) {
  if (!failure.detail().empty()) write_error_line(failure.detail());
}

// The reports the closed printer found lost; the run ends as it would without them.
void write_lost_reports(const PrinterChannel& printer) {
  for (const std::string& line : printer.lost_reports()) write_error_line(line);
}

// Only a line end, the message and a line end, without a location: one write, put
// together at compile time, since nothing can be allocated when it is needed.
constexpr auto out_of_memory_report = [] {
  constexpr std::string_view line_end = "\r\n";
  std::array<char, 2 * line_end.size() + failure_text::out_of_memory.size()> report{};
  auto out = std::copy(line_end.begin(), line_end.end(), report.begin());
  out = std::copy(failure_text::out_of_memory.begin(), failure_text::out_of_memory.end(), out);
  std::copy(line_end.begin(), line_end.end(), out);
  return report;
}();

int end_out_of_memory(Console* console, PrinterChannel* printer) {
  if (printer != nullptr) printer->close_printer();
  if (console != nullptr) console->restore();
  if (console != nullptr && console->output_lost()) return 1;
  if (const int error =
          write_all(STDOUT_FILENO, {out_of_memory_report.data(), out_of_memory_report.size()})) {
    std::fprintf(stderr, "%.*s: standard output: %s\n", static_cast<int>(program_name.size()),
                 program_name.data(), std::strerror(error));
    return 1;
  }
  return 0;
}

}  // namespace

int end_run(Console& console, PrinterChannel& printer, const RunFailure& failure) {
  // Standard output lost while the report is written ends the run as such, at once.
  std::optional<RunFailure> lost;
  try {
    write_report(console, printer, failure);
  } catch (const RunFailure& during_report) {
    lost = during_report;
  }
  printer.close_printer();
  // The line on standard error must not land behind a prompt on the terminal.
  if (console.output_lost()) console.start_fresh_row();
  console.restore();
  write_detail(failure);
  if (lost) write_detail(*lost);
  write_lost_reports(printer);
  // Only an output that failed a write makes the end a failure for the shell.
  return console.output_lost() ? 1 : 0;
}

int run_to_end(Console& console, PrinterChannel& printer) {
  try {
    echo_no87(console);
    run_dialogue(console, printer);
    console.flush();
  } catch (const RunFailure& failure) {
    return end_run(console, printer, failure);
  }
  printer.close_printer();
  console.restore();
  write_lost_reports(printer);
  return 0;
}

int run_program() {
  std::unique_ptr<Console> console;
  std::unique_ptr<PrinterChannel> printer;
  try {
    console = Console::open_standard();
    printer = std::make_unique<PrinterChannel>();
    printer->set_waiter([&console](int fd, std::chrono::milliseconds timeout) {
      return console->wait_for_printer(fd, timeout);
    });
  } catch (const TerminalRefused& refused) {
    std::fprintf(stderr, "%s\n", refused.what());
    return 1;
  } catch (const std::bad_alloc&) {
    return end_out_of_memory(console.get(), printer.get());
  }
  try {
    return run_to_end(*console, *printer);
  } catch (const std::bad_alloc&) {
    // Memory ran out in the middle of a pass: end as start-up would.
    return end_out_of_memory(console.get(), printer.get());
  }
}

}  // namespace varn
