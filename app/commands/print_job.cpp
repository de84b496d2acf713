/*
 * Turns --print-option texts into name and value pairs, and reports of lost print jobs into error
 * lines and a failing exit status.
 */
#include "app/commands/print_job.hpp"

#include <CLI/CLI.hpp>

#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "console/program_name.hpp"

namespace varn {

void add_print_option(CLI::App& parser, PrintOptionArguments& args) {
  parser.add_option("--print-option", args.values);
}

std::vector<PrintOption> read_print_options(std::string_view command,
                                            const PrintOptionArguments& args) {
  std::vector<PrintOption> options;
  options.reserve(args.values.size());
  for (const std::string& value : args.values) {
    const std::size_t equals = value.find('=');
    // The name may not be empty, but the value may: "=x" is refused, "media=" passes, and "a=b=c"
    // splits at the first sign into "a" and "b=c".
    if (equals == std::string::npos || equals == 0) {
      throw UsageError(usage_message(command, "--print-option: '" + value + "' is not NAME=VALUE"));
    }
    options.push_back({value.substr(0, equals), value.substr(equals + 1)});
  }
  return options;
}

std::string lost_report_lines(const std::vector<std::string>& lost) {
  std::string lines;
  for (const std::string& line : lost) lines += std::string(program_name) + ": " + line + "\n";
  return lines;
}

void add_lost_reports(const std::vector<std::string>& lost, CommandResult& result) {
  // With nothing lost, the result keeps the status the command gave it.
  if (lost.empty()) return;
  result.err += lost_report_lines(lost);
  result.exit_status = 1;
}

}  // namespace varn
