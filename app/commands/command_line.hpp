#pragma once
// The command line: no arguments run the dialogue as it has always run; --help and
// --version answer as GNU programs do; the subcommands chart, decode and check work
// out their answer at once. Everything but the dialogue is pure here: the caller
// writes the texts and ends the process with the status.

#include <span>
#include <string>

namespace varn {

struct CommandResult {
  bool run_dialogue = true;  // no arguments: run the program as it has always run
  int exit_status = 0;       // when run_dialogue is false
  std::string out;           // text for standard output
  std::string err;           // text for standard error (warnings, a usage error)
};

// `args` are the arguments after the program name (argv + 1 to argv + argc). A
// subcommand's arithmetic fails as the dialogue's does, with a RunFailure.
[[nodiscard]] CommandResult run_command_line(std::span<const char* const> args);

// The same for main's argc and argv.
[[nodiscard]] CommandResult run_command_line(int argc, const char* const* argv);

}  // namespace varn
