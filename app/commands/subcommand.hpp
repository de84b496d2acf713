#pragma once
// What a subcommand hands the command line: its part of the parser, its help text,
// and the run that makes its answer once the whole line has been parsed.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/argument_values.hpp"
#include "app/commands/command_line.hpp"
#include "calc/channel/channel_warnings.hpp"

namespace CLI {
class App;
}

namespace varn {

struct Subcommand {
  CLI::App* parser = nullptr;
  std::string_view help;
  std::function<CommandResult()> run;
};

// A subcommand's answer in the format asked for: only that one is made. Text and CSV
// carry the warnings on standard error; JSON carries them inside.
struct FormatWriters {
  std::function<std::string()> text;
  std::function<std::string()> csv;
  std::function<std::string()> json;
};
[[nodiscard]] CommandResult answer_in_format(OutputFormat format, const FormatWriters& writers,
                                             const std::vector<ChannelWarning>& warnings,
                                             int exit_status);

[[nodiscard]] Subcommand add_chart_command(CLI::App& program);
[[nodiscard]] Subcommand add_decode_command(CLI::App& program);
[[nodiscard]] Subcommand add_check_command(CLI::App& program);
[[nodiscard]] Subcommand add_plan_command(CLI::App& program);

}  // namespace varn
