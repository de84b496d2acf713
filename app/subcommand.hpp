#pragma once
// What a subcommand hands the command line: its part of the parser, its help text,
// and the run that makes its answer once the whole line has been parsed.

#include <functional>
#include <string_view>

#include "app/command_line.hpp"

namespace CLI {
class App;
}

namespace varn {

struct Subcommand {
  CLI::App* parser = nullptr;
  std::string_view help;
  std::function<CommandResult()> run;
};

[[nodiscard]] Subcommand add_chart_command(CLI::App& program);
[[nodiscard]] Subcommand add_plan_command(CLI::App& program);

}  // namespace varn
