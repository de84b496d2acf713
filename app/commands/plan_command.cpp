// varn plan [FILE|-] [--if MHZ] [--step KHZ] [--tx-band LO:HI] [--rx-band LO:HI]
//           [--format text|csv|json|sheet] [-o FILE] [--print]
//           [--print-option NAME=VALUE]... [--strict]
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/argument_values.hpp"
#include "app/cli/subcommand.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "app/commands/print_job.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/formats/plan_formats.hpp"
#include "app/formats/plan_input.hpp"
#include "app/replaced_file.hpp"
#include "calc/plan/channel_plan.hpp"
#include "console/printer/printer_channel.hpp"

namespace varn {
namespace {

constexpr std::string_view plan_help =
    "Work out every channel of a channel plan, as `varn chart` works out one, and\n"
    "sum the plan up: the lowest and the highest synthesizer frequency of each side,\n"
    "where the lock voltage is to be checked, and the count of each warning.\n"
    "\n"
    "FILE (standard input when - or omitted) is CSV: a CHIRP channel list\n"
    "(Location,Name,Frequency,Duplex,Offset,...) or a plain list with the column\n"
    "tx_mhz and, if wanted, rx_mhz, if_mhz, step_khz and name, in any order.\n"
    "Every number is read as the dialogue reads it. A bad row is reported as\n"
    "FILE:LINE: and nothing is written.\n"
    "\n"
    "      --if MHZ          IF of the rows below 200 MHz that give none\n"
    "      --step KHZ        step of the rows below 200 MHz that give none\n"
    "      --tx-band LO:HI   warn (band) of a transmit frequency outside LO to HI MHz\n"
    "      --rx-band LO:HI   the same for the receive frequency\n"
    "      --format FMT      text (the default), csv (a row per channel), json,\n"
    "                        or sheet (the bench worksheet, 66 lines a page)\n"
    "  -o, --output FILE     write to FILE, created or replaced only once the whole\n"
    "                        plan has been checked\n"
    "      --print           print the sheet on the printer (VARN_PRINTER)\n"
    "      --print-option NAME=VALUE\n"
    "                        a job option for the print service (repeatable)\n"
    "      --strict          exit with status 1 when there is any warning\n"
    "      --help            display this help and exit\n"
    "\n"
    "Warnings: off-raster, saturated, negative, step, report-differs, ignored,\n"
    "band, receive-only (CHIRP Duplex off: not charted).\n"
    "Exit status: 0; 1 with --strict after a warning, when the output or the\n"
    "printer fails, or when the print service lost the job; 2 for bad input or a\n"
    "usage error.\n";

enum class PlanFormat { Text, Csv, Json, Sheet };

struct PlanArguments {
  std::string file = "-";
  std::string if_mhz;
  std::string step_khz;
  std::string tx_band;
  std::string rx_band;
  std::string format = "text";
  std::string output;
  bool print = false;
  PrintOptionArguments print_options;
  bool strict = false;
  CLI::Option* if_option = nullptr;
  CLI::Option* step_option = nullptr;
  CLI::Option* tx_band_option = nullptr;
  CLI::Option* rx_band_option = nullptr;
  CLI::Option* output_option = nullptr;
};

PlanFormat read_plan_format(const std::string& text) {
  if (text == "sheet") return PlanFormat::Sheet;
  if (text == "text") return PlanFormat::Text;
  if (text == "csv") return PlanFormat::Csv;
  if (text == "json") return PlanFormat::Json;
  refuse_choice("plan", "--format", text, "text, csv, json or sheet");
}

FrequencyBand read_band(std::string_view option, const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    throw UsageError(usage_message(
        "plan", std::string(option) + ": '" + text + "' is not LO:HI (MHz, such as 144:148)"));
  }
  const FrequencyBand band{read_number_argument("plan", option, text.substr(0, colon)),
                           read_number_argument("plan", option, text.substr(colon + 1))};
  if (band.low_mhz > band.high_mhz) {
    throw UsageError(
        usage_message("plan", std::string(option) + ": '" + text + "' ends below its start"));
  }
  return band;
}

PlanSettings read_settings(const PlanArguments& args) {
  PlanSettings settings;
  if (args.if_option->count() > 0)
    settings.if_mhz = read_number_argument("plan", "--if", args.if_mhz);
  if (args.step_option->count() > 0) {
    settings.step_khz = read_number_argument("plan", "--step", args.step_khz);
  }
  if (args.tx_band_option->count() > 0) settings.tx_band = read_band("--tx-band", args.tx_band);
  if (args.rx_band_option->count() > 0) settings.rx_band = read_band("--rx-band", args.rx_band);
  return settings;
}

std::string failure_line(std::string_view what, int error) {
  return std::string(program_name) + ": " + std::string(what) + ": " + std::strerror(error) + "\n";
}

CommandResult finished(int status, std::string err = {}) {
  CommandResult result;
  result.run_dialogue = false;
  result.exit_status = status;
  result.err = std::move(err);
  return result;
}

// The input file, closed again at the end unless it is standard input.
struct InputFile {
  std::FILE* file = nullptr;
  bool owned = false;
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() {
    if (owned) std::fclose(file);
  }
};

// The sheet, line by line through the printer channel as one report. A line of the
// full 80 columns ends by itself at the printer, so it asks for no line end of its own.
void print_sheet(std::string_view sheet, const PrintJobSettings& job, CommandResult& result) {
  PrinterChannel printer;
  printer.begin_report(job);
  while (!sheet.empty()) {
    const std::size_t end = sheet.find('\n');
    const std::string_view line = sheet.substr(0, end);
    printer.printer_text(line, line.size() < PrinterChannel::line_width);
    sheet.remove_prefix(end == std::string_view::npos ? sheet.size() : end + 1);
  }
  printer.end_report();
  close_printer(printer, result);
}

CommandResult run_plan(const PlanArguments& args) {
  const PlanFormat format = read_plan_format(args.format);
  const PlanSettings settings = read_settings(args);
  const bool to_standard_output = args.output_option->count() == 0 || args.output == "-";
  const bool from_standard_input = args.file == "-";
  const std::string input_name = from_standard_input ? "standard input" : args.file;
  const PrintJobSettings job =
      print_job_settings("plan", file_job_title("plan", input_name), args.print_options, true);

  InputFile input;
  if (from_standard_input) {
    input.file = stdin;
  } else {
    input.file = std::fopen(args.file.c_str(), "r");
    if (input.file == nullptr) return finished(usage_error_status, failure_line(args.file, errno));
    input.owned = true;
  }

  CommandResult result = finished(0);
  std::unique_ptr<ReplacedFile> output_file;
  // Written over its own input, the plan would be lost, whatever link or name led there.
  if (!to_standard_output && names_open_file(args.output, fileno(input.file))) {
    return finished(usage_error_status,
                    usage_message("plan", "-o: '" + args.output + "' is the plan being read"));
  }
  if (!to_standard_output) {
    output_file = std::make_unique<ReplacedFile>(args.output);
    if (output_file->open_error() != 0) {
      return finished(1, failure_line(args.output, output_file->open_error()));
    }
  }
  PlanWriter::Sink sink = [&](std::string_view text) {
    if (output_file) {
      output_file->write(text);
    } else {
      result.out += text;
    }
  };
  std::vector<std::unique_ptr<PlanWriter>> writers;
  switch (format) {
    case PlanFormat::Text:
      writers.push_back(make_text_writer(sink));
      break;
    case PlanFormat::Csv:
      writers.push_back(make_csv_writer(sink));
      break;
    case PlanFormat::Json:
      writers.push_back(make_json_writer(sink));
      break;
    case PlanFormat::Sheet:
      writers.push_back(make_sheet_writer(input_name, sink));
      break;
  }
  std::string printed;
  if (args.print) {
    writers.push_back(
        make_sheet_writer(input_name, [&](std::string_view text) { printed += text; }));
  }
  std::vector<PlanWriter*> plain;
  plain.reserve(writers.size());
  for (const auto& writer : writers) plain.push_back(writer.get());

  ChannelPlanInput plan(input.file);
  const PlanOutcome outcome = run_channel_plan(plan, settings, plain);
  if (outcome.read_error != 0) {
    return finished(usage_error_status, failure_line(input_name, outcome.read_error));
  }
  if (!outcome.problems.empty()) {
    std::string err;
    for (const PlanProblem& problem : outcome.problems) {
      err += input_name + ":" + std::to_string(problem.line) + ": " + problem.text + "\n";
    }
    return finished(usage_error_status, std::move(err));
  }
  // The printer first: when it fails, the run ends there and no output is published.
  if (args.print) print_sheet(printed, job, result);
  if (output_file) {
    if (const int error = output_file->commit(); error != 0) {
      return finished(1, failure_line(args.output, error));
    }
  }
  if (args.strict && outcome.summary.warning_total() > 0) result.exit_status = 1;
  return result;
}

}  // namespace

Subcommand add_plan_command(CLI::App& parser) {
  auto args = std::make_shared<PlanArguments>();
  parser.add_option("FILE", args->file);
  args->if_option = parser.add_option("--if", args->if_mhz);
  args->step_option = parser.add_option("--step", args->step_khz);
  args->tx_band_option = parser.add_option("--tx-band", args->tx_band);
  args->rx_band_option = parser.add_option("--rx-band", args->rx_band);
  parser.add_option("--format", args->format);
  args->output_option = parser.add_option("-o,--output", args->output);
  parser.add_flag("--print", args->print);
  add_print_option(parser, args->print_options);
  parser.add_flag("--strict", args->strict);
  return Subcommand{plan_help, [args] { return run_plan(*args); }};
}

}  // namespace varn
