#include "app/commands/print_job.hpp"

#include <CLI/CLI.hpp>
#include <utility>

#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "app/formats/number_text.hpp"
#include "console/printer/printer_channel.hpp"
#include "console/program_name.hpp"

namespace varn {

void add_print_option(CLI::App& parser, PrintOptionArguments& args) {
  parser.add_option("--print-option", args.values)->take_all()->allow_extra_args(false);
}

PrintJobSettings print_job_settings(std::string_view command, std::string title,
                                    const PrintOptionArguments& args, bool paged) {
  PrintJobSettings settings;
  settings.title = std::move(title);
  settings.paged = paged;
  for (const std::string& value : args.values) {
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw UsageError(usage_message(command, "--print-option: '" + value + "' is not NAME=VALUE"));
    }
    settings.options.push_back({value.substr(0, equals), value.substr(equals + 1)});
  }
  return settings;
}

std::string file_job_title(std::string_view command, std::string_view file) {
  std::string title(program_name);
  title += ' ';
  title += command;
  title += ' ';
  title += file;
  return title;
}

std::string channel_job_title(std::string_view command, const Channel& channel) {
  const PassInputs& inputs = channel.pass.inputs;
  std::string title(program_name);
  title += ' ';
  title += command;
  title += ' ';
  title += number_text(inputs.tx_mhz) + "/" + number_text(inputs.rx_mhz) + " MHz";
  return title;
}

void close_printer(PrinterChannel& printer, CommandResult& result) {
  printer.close_printer();
  for (const std::string& line : printer.lost_reports()) {
    result.err += std::string(program_name) + ": " + line + "\n";
    result.exit_status = 1;
  }
}

}  // namespace varn
