// A small program over the console layer alone, run in a real terminal emulator
// (tmux) by the end-to-end tests and by the measuring scripts.
//
//   console_driver entry        number entries on row 10 until one is accepted,
//                               then "GOT" and the number, then a key wait
//   console_driver scroll       rows 1-24 and 25 filled; a key, then a line end on
//                               row 24, then another key
//   console_driver prompt       entries one after another until 0 is entered
//   console_driver wait PIDFILE writes its process id, then waits for a key
//
// The end of the run is a small version of the program's: a break writes
// "*Break*", an error its message, and the terminal is put back in every case.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/run_failure.hpp"

namespace {

using varn::Console;

std::string key_name(std::string_view key) {
  std::string name;
  for (char c : key) {
    char part[8];
    std::snprintf(part, sizeof part, "%s%d", name.empty() ? "" : ",",
                  static_cast<unsigned char>(c));
    name += part;
  }
  return name;
}

void entry(Console& console) {
  console.clear_screen();
  console.beep(2000, 2);
  console.print_text("CONSOLE DRIVER", true);
  console.locate(10, 1);
  const double value = console.input_number("VALUE");
  console.print_text("GOT");
  console.print_number(value, true);
  console.print_text("KEY?");
  console.print_text("KEY " + key_name(console.wait_key()), true);
}

void scroll(Console& console) {
  console.clear_screen();
  console.locate(25, 1);
  console.print_text("STATUS ROW 25");
  console.locate(1, 1);
  for (int row = 1; row <= 23; ++row) console.print_text("ROW " + std::to_string(row), true);
  console.print_text("ROW 24");
  (void)console.wait_key();
  console.end_line();
  console.print_text("NEW 24");
  (void)console.wait_key();
}

void prompt(Console& console) {
  console.clear_screen();
  while (console.input_number("VALUE") != 0) {
  }
}

void wait(Console& console, const char* pid_file) {
  console.clear_screen();
  console.print_text("WAITING", true);
  std::ofstream(pid_file) << getpid() << '\n';
  (void)console.wait_key();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  std::unique_ptr<Console> console;
  try {
    console = Console::open_standard();
  } catch (const varn::TerminalTooSmall& refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return 1;
  }
  try {
    if (mode == "entry") {
      entry(*console);
    } else if (mode == "scroll") {
      scroll(*console);
    } else if (mode == "prompt") {
      prompt(*console);
    } else if (mode == "wait" && argc > 2) {
      wait(*console, argv[2]);
    } else {
      console->restore();
      std::fprintf(stderr, "usage: console_driver entry|scroll|prompt|wait PIDFILE\n");
      return 2;
    }
  } catch (const varn::RunFailure& failure) {
    if (failure.kind() == varn::RunFailure::Kind::Break) {
      console->discard_typeahead();
      console->write_text("*Break*");
    } else if (failure.kind() == varn::RunFailure::Kind::Error) {
      console->end_line();
      console->write_text(failure.message());
    }
    console->end_line();
  }
  console->restore();
  return 0;
}
