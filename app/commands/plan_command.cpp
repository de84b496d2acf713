// varn plan [FILE|-] [--if MHZ] [--step KHZ] [--tx-band LO:HI] [--rx-band LO:HI]
//           [--format text|csv|json|sheet] [-o FILE] [--print] [--strict]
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
#include "app/commands/paper_source.hpp"
#include "app/commands/sheet_options.hpp"
#include "app/commands/sheet_printing.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/formats/plan_formats.hpp"
#include "app/formats/plan_input.hpp"
#include "app/paper/pdf_formats.hpp"
#include "app/replaced_file.hpp"
#include "calc/plan/channel_plan.hpp"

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
    "                        sheet (the bench worksheet, 66 lines a page) or pdf\n"
    "                        (the worksheet with a pad per link)\n"
    "      --paper SIZE      a4 or letter, for pdf (default: PAPERSIZE,\n"
    "                        /etc/papersize, else a4)\n"
    "  -o, --output FILE     write to FILE, created or replaced only once the whole\n"
    "                        plan has been checked\n"
    "      --print           print the sheet on the printer (VARN_PRINTER)\n"
    "      --strict          exit with status 1 when there is any warning\n"
    "  -h, --help            display this help and exit\n"
    "\n"
    "Warnings: off-raster, saturated, negative, step, report-differs, ignored,\n"
    "band, receive-only (CHIRP Duplex off: not charted).\n"
    "Exit status: 0; 1 with --strict after a warning, or when the output or the\n"
    "printer fails; 2 for bad input or a usage error.\n";

enum class PlanFormat { Text, Csv, Json, Sheet, Pdf };

struct PlanArguments {
  std::string file = "-";
  std::string if_mhz;
  std::string step_khz;
  std::string tx_band;
  std::string rx_band;
  std::string format = "text";
  std::string output;
  SheetOptions sheet;
  bool print = false;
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
  if (text == "pdf") return PlanFormat::Pdf;
  refuse_choice("plan", "--format", text, "text, csv, json, sheet or pdf");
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

// A plan that cannot be written: a failed read or bad rows, each named.
std::optional<CommandResult> failed_plan(const PlanOutcome& outcome,
                                         const std::string& input_name) {
  if (outcome.read_error != 0) {
    return finished(usage_error_status, failure_line(input_name, outcome.read_error));
  }
  if (outcome.problems.empty()) return std::nullopt;
  std::string err;
  for (const PlanProblem& problem : outcome.problems) {
    err += input_name + ":" + std::to_string(problem.line) + ": " + problem.text + "\n";
  }
  return finished(usage_error_status, std::move(err));
}

// Standard input that cannot be read twice (a pipe) is copied into an unnamed file
// first, so that the plan can be read once to check it and once to write it.
int rereadable_input(InputFile& input) {
  if (std::fseek(input.file, 0, SEEK_CUR) == 0) return 0;
  std::FILE* copy = std::tmpfile();
  if (copy == nullptr) return errno;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), input.file);
    if (got > 0 && std::fwrite(buffer.data(), 1, got, copy) != got) {
      const int error = errno;
      std::fclose(copy);
      return error;
    }
    if (got < buffer.size()) break;
  }
  if (std::ferror(input.file) != 0 || std::fflush(copy) != 0 ||
      std::fseek(copy, 0, SEEK_SET) != 0) {
    const int error = errno != 0 ? errno : EIO;
    std::fclose(copy);
    return error;
  }
  if (input.owned) std::fclose(input.file);
  input.file = copy;
  input.owned = true;
  return 0;
}

CommandResult run_plan(const PlanArguments& args) {
  const PlanFormat format = read_plan_format(args.format);
  const PlanSettings settings = read_settings(args);
  const bool to_standard_output = args.output_option->count() == 0 || args.output == "-";
  const bool from_standard_input = args.file == "-";
  const std::string input_name = from_standard_input ? "standard input" : args.file;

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
  if (const int error = rereadable_input(input); error != 0) {
    return finished(usage_error_status, failure_line(input_name, error));
  }
  const long start = std::ftell(input.file);
  // The first pass checks every row and finds what the heading needs: whether the
  // channels share one setting. Nothing is written before the second.
  const bool pdf = format == PlanFormat::Pdf;
  if (pdf && to_standard_output) refuse_pdf_to_terminal("plan");
  const bool print_pdf = args.print && pdf && printer_takes_pdf();
  const PaperSize paper_size =
      pdf ? args.sheet.paper_size("plan") : a4_paper;  // read before the plan, to refuse early
  std::unique_ptr<PdfPlanWriter> counting_pdf;
  if (pdf) {
    counting_pdf = std::make_unique<PdfPlanWriter>(paper_size, PaperHeading{}, PlanSummary{}, 0,
                                                   PlanWriter::Sink());
  }
  PlanSummary checked;
  {
    ChannelPlanInput plan(input.file);
    // The PDF's pages are laid out once here, to count them for its headings.
    std::vector<PlanWriter*> counters;
    if (counting_pdf) counters.push_back(counting_pdf.get());
    const PlanOutcome outcome = run_channel_plan(plan, settings, counters);
    if (auto failed = failed_plan(outcome, input_name)) return std::move(*failed);
    checked = outcome.summary;
  }
  const PaperHeading paper = plan_heading(args.file);
  if (std::fseek(input.file, start < 0 ? 0 : start, SEEK_SET) != 0) {
    return finished(usage_error_status, failure_line(input_name, errno));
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
      writers.push_back(make_text_writer(paper, checked, sink));
      break;
    case PlanFormat::Csv:
      writers.push_back(make_csv_writer(sink));
      break;
    case PlanFormat::Json:
      writers.push_back(make_json_writer(sink));
      break;
    case PlanFormat::Sheet:
      writers.push_back(make_sheet_writer(paper, checked, sink));
      break;
    case PlanFormat::Pdf:
      writers.push_back(
          std::make_unique<PdfPlanWriter>(paper_size, paper, checked, counting_pdf->pages(), sink));
      break;
  }
  std::string printed;
  if (print_pdf) {
    writers.push_back(
        std::make_unique<PdfPlanWriter>(paper_size, paper, checked, counting_pdf->pages(),
                                        [&](std::string_view bytes) { printed += bytes; }));
  } else if (args.print) {
    writers.push_back(
        make_sheet_writer(paper, checked, [&](std::string_view text) { printed += text; }));
  }
  std::vector<PlanWriter*> plain;
  plain.reserve(writers.size());
  for (const auto& writer : writers) plain.push_back(writer.get());

  ChannelPlanInput plan(input.file);
  const PlanOutcome outcome = run_channel_plan(plan, settings, plain);
  // The file changed between the passes: what was checked is not what was written.
  if (auto failed = failed_plan(outcome, input_name)) return std::move(*failed);
  // The printer first: when it fails, the run ends there and no output is published.
  if (args.print) {
    print_sheet_as(
        print_pdf, {}, [&] { return printed; }, [&] { return printed; });
  }
  if (output_file) {
    if (const int error = output_file->commit(); error != 0) {
      return finished(1, failure_line(args.output, error));
    }
  }
  result.exit_status = args.strict && outcome.summary.warning_total() > 0 ? 1 : 0;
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
  add_sheet_options(parser, args->sheet, false);
  parser.add_flag("--print", args->print);
  parser.add_flag("--strict", args->strict);
  return Subcommand{plan_help, [args] { return run_plan(*args); }};
}

}  // namespace varn
