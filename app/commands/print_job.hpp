#pragma once
// The job options a user gives a printed sheet, --print-option NAME=VALUE
// (repeatable), on every subcommand that prints; and, once the printer is closed,
// what it found lost of the jobs it took: on standard error, with exit status 1.

#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_result.hpp"
#include "console/printer/print_job_settings.hpp"

namespace CLI {
class App;
}  // namespace CLI

namespace varn {

struct PrintOptionArguments {
  std::vector<std::string> values;  // NAME=VALUE each, as given
};

// Adds --print-option to a subcommand that prints; `args` must outlive the parse.
void add_print_option(CLI::App& parser, PrintOptionArguments& args);

// The options as given; a value without a name before its '=' is a UsageError.
[[nodiscard]] std::vector<PrintOption> read_print_options(std::string_view command,
                                                          const PrintOptionArguments& args);

// The lines of the jobs the printer found lost, "varn: printer ...: print job ...",
// for standard error; none when nothing was lost.
[[nodiscard]] std::string lost_report_lines(const std::vector<std::string>& lost);
// The same into a result, whose status is then 1.
void add_lost_reports(const std::vector<std::string>& lost, CommandResult& result);

}  // namespace varn
