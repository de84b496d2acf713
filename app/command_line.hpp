#pragma once
// What the command line asks for. The program takes no arguments of its own; it answers
// --help and --version as GNU programs do and refuses anything else, before the console
// is touched. Pure: the caller writes the texts and ends the process.

#include <span>
#include <string>

namespace varn {

struct CommandLine {
  bool run_dialogue = true;  // no arguments: run the program as it has always run
  int exit_status = 0;       // when run_dialogue is false
  std::string out;           // text for standard output (--help, --version)
  std::string err;           // text for standard error (a usage error)
};

// `args` are the arguments after the program name (argv + 1 to argv + argc).
[[nodiscard]] CommandLine read_command_line(std::span<const char* const> args);

// The same for main's argc and argv.
[[nodiscard]] CommandLine read_command_line(int argc, const char* const* argv);

}  // namespace varn
