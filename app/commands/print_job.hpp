#pragma once
// What a subcommand prints goes to the printer as one job (its settings in
// console/printer/print_job_settings.hpp): titled by what it is, with the options the
// user gives with --print-option NAME=VALUE (repeatable), and, once the printer is
// closed, what it found lost of the jobs it took, on standard error with exit status 1.

#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_result.hpp"
#include "calc/channel/channel.hpp"
#include "console/printer/print_job_settings.hpp"

namespace CLI {
class App;
}  // namespace CLI

namespace varn {

class PrinterChannel;

struct PrintOptionArguments {
  std::vector<std::string> values;  // NAME=VALUE each, as given
};

// Adds --print-option to a subcommand that prints; `args` must outlive the parse.
void add_print_option(CLI::App& parser, PrintOptionArguments& args);

// The job's settings: the title, the options as given (a value without a name
// before its '=' is a UsageError), paged for a sheet of 66-line pages.
[[nodiscard]] PrintJobSettings print_job_settings(std::string_view command, std::string title,
                                                  const PrintOptionArguments& args, bool paged);

// "varn plan radio.csv": the subcommand and the name of what it read, as given.
[[nodiscard]] std::string file_job_title(std::string_view command, std::string_view file);
// "varn chart 146.52/146.52 MHz": the subcommand and the channel's frequencies.
[[nodiscard]] std::string channel_job_title(std::string_view command, const Channel& channel);

// Closes the printer; what it found lost goes to the result's standard error, and
// makes its status 1.
void close_printer(PrinterChannel& printer, CommandResult& result);

}  // namespace varn
