#pragma once
// The command line: no arguments run the dialogue as it has always run; --help and
// --version answer as GNU programs do; the subcommands chart, decode and check work
// out their answer at once. Everything but the dialogue is pure here: the caller
// writes the texts and ends the process with the status.

#include <span>

#include "app/cli/command_streams.hpp"
#include "app/cli/subcommand.hpp"

namespace varn {

// `args` are the arguments after the program name (argv + 1 to argv + argc); `table`
// the subcommands the program has; `streams` take what a subcommand writes as it goes.
// A subcommand's arithmetic fails as the dialogue's does, with a RunFailure.
[[nodiscard]] CommandResult run_command_line(std::span<const char* const> args,
                                             std::span<const SubcommandEntry> table,
                                             CommandStreams& streams);

// The same with what is written as it goes gathered into the result's texts, before
// what the result brings itself (as the program writes them).
[[nodiscard]] CommandResult run_command_line(std::span<const char* const> args,
                                             std::span<const SubcommandEntry> table);

// The same two for main's argc and argv.
[[nodiscard]] CommandResult run_command_line(int argc, const char* const* argv,
                                             std::span<const SubcommandEntry> table,
                                             CommandStreams& streams);
[[nodiscard]] CommandResult run_command_line(int argc, const char* const* argv,
                                             std::span<const SubcommandEntry> table);

}  // namespace varn
