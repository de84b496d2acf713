#pragma once
// The subcommands the program has, in the order `varn --help` lists them.

#include <span>

#include "app/cli/subcommand.hpp"

namespace CLI {
class App;
}

namespace varn {

[[nodiscard]] std::span<const SubcommandEntry> subcommand_table();

// Each subcommand's options and run, on the parser the command line made for it.
[[nodiscard]] Subcommand add_chart_command(CLI::App& parser);
[[nodiscard]] Subcommand add_decode_command(CLI::App& parser);
[[nodiscard]] Subcommand add_check_command(CLI::App& parser);
[[nodiscard]] Subcommand add_plan_command(CLI::App& parser);
[[nodiscard]] Subcommand add_boards_command(CLI::App& parser);

}  // namespace varn
