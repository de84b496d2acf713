// varn plan [FILE|-] [--if MHZ] [--step KHZ] [--tx-band LO:HI] [--rx-band LO:HI]
//           [--board FILE|NAME] [--format text|csv|json|sheet|pdf|chirp] [-o FILE] [--print]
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
#include "app/cli/board_option.hpp"
#include "app/cli/subcommand.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "app/commands/paper_source.hpp"
#include "app/commands/print_job.hpp"
#include "app/commands/sheet_options.hpp"
#include "app/commands/sheet_printing.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/files/pass_input.hpp"
#include "app/files/row_spool.hpp"
#include "app/files/spill_file.hpp"
#include "app/formats/chirp_csv.hpp"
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
    "(Location,Name,Frequency,Duplex,Offset,...; its rows read as CHIRP reads\n"
    "them) or a plain list with the column tx_mhz and, if wanted, rx_mhz, if_mhz,\n"
    "step_khz and name, in any order; separated by commas, semicolons (a decimal\n"
    "comma then) or tabs, in UTF-8, UTF-16 or Windows-1252. Every number is read\n"
    "as the dialogue reads it, a unit MHz or kHz after it. A bad row is reported as\n"
    "FILE:LINE: and nothing is written. A row holds at most 65536 bytes (over all\n"
    "its lines), a field 4096 bytes, a row 256 fields; a plan beyond these is a bad\n"
    "row, and nothing after it is read.\n"
    "\n"
    "      --if MHZ          IF of the rows below 200 MHz that give none\n"
    "      --step KHZ        step of the rows below 200 MHz that give none; without\n"
    "                        it, a CHIRP row's TStep of 5 or 6.25, else the raster\n"
    "                        that holds the frequencies (5 kHz, else 6.25 kHz)\n"
    "      --tx-band LO:HI   warn (band) of a transmit frequency outside LO to HI MHz\n"
    "      --rx-band LO:HI   the same for the receive frequency\n"
    "      --board BOARD     work every row out on a board file, or a board by its\n"
    "                        name (varn boards lists them); --if and --step then\n"
    "                        serve every row that gives none\n"
    "      --format FMT      text (the default), csv (a row per channel), json,\n"
    "                        sheet (the bench worksheet, 66 lines a page), pdf\n"
    "                        (the worksheet with a pad per link) or chirp (a\n"
    "                        CHIRP CSV of the frequencies the links give)\n"
    "      --paper SIZE      a4 or letter, for pdf (default: PAPERSIZE,\n"
    "                        /etc/papersize, else a4)\n"
    "  -o, --output FILE     write to FILE, created or replaced only once the whole\n"
    "                        plan has been checked\n"
    "      --print           print the sheet on the printer (VARN_PRINTER)\n"
    "      --print-option NAME=VALUE\n"
    "                        a job option for the print service (repeatable)\n"
    "      --strict          exit with status 1 when there is any warning (but\n"
    "                        receive-only); a row left out is then a bad row\n"
    "  -h, --help            display this help and exit\n"
    "\n"
    "Warnings: off-raster, saturated, negative, step, report-differs, ignored,\n"
    "band, receive-only (CHIRP Duplex off: the receive side charted alone; not\n"
    "counted by --strict), duplicate-location; on a board swallow and no-mode (no\n"
    "mode of the board takes the row: not charted).\n"
    "Exit status: 0; 1 with --strict after a warning, when the output, the\n"
    "printer or the memory fails, or when the print service lost the job; 2 for\n"
    "bad input or a usage error.\n";

enum class PlanFormat { Text, Csv, Json, Sheet, Pdf, Chirp };

struct PlanArguments {
  std::string file = "-";
  std::string if_mhz;
  std::string step_khz;
  std::string tx_band;
  std::string rx_band;
  std::string format = "text";
  std::string output;
  BoardOption board;
  SheetOptions sheet;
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
  if (text == "pdf") return PlanFormat::Pdf;
  if (text == "chirp") return PlanFormat::Chirp;
  refuse_choice("plan", "--format", text, "text, csv, json, sheet, pdf or chirp");
}

FrequencyBand read_band(std::string_view option, const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    throw UsageError(usage_message(
        "plan", std::string(option) + ": '" + text + "' is not LO:HI (MHz, such as 144:148)"));
  }
  // An empty bound would read as the dialogue reads an empty entry, 0 MHz.
  const std::string low = text.substr(0, colon);
  const std::string high = text.substr(colon + 1);
  for (const auto& [bound, which] : {std::pair{&low, "low"}, std::pair{&high, "high"}}) {
    if (bound->find_first_not_of(' ') == std::string::npos) {
      throw UsageError(usage_message("plan", std::string(option) + ": '" + text + "' has no " +
                                                 which + " bound (LO:HI in MHz, such as 144:148)"));
    }
  }
  const FrequencyBand band{read_number_argument("plan", option, low),
                           read_number_argument("plan", option, high)};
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
  settings.strict = args.strict;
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

// What the writers of the text and the sheets head their paper with.
struct PlanPaper {
  PaperHeading heading;
  PlanSetting checked;           // the setting the first pass found
  const Board* board = nullptr;  // --board
  PaperSize size = a4_paper;
  std::size_t pdf_pages = 0;  // as a pass of its own counted them
  ProblemReport warnings;     // for a format with no room for a channel's warnings
};

// The writer of a format, into the sink.
std::unique_ptr<PlanWriter> make_writer(PlanFormat format, const PlanPaper& paper,
                                        PlanWriter::Sink sink) {
  switch (format) {
    case PlanFormat::Text:
      return make_text_writer(paper.heading, paper.checked, std::move(sink), paper.board);
    case PlanFormat::Csv:
      return make_csv_writer(std::move(sink), paper.board);
    case PlanFormat::Json:
      return make_json_writer(std::move(sink), paper.board);
    case PlanFormat::Sheet:
      return make_sheet_writer(paper.heading, paper.checked, std::move(sink), spill_files(),
                               paper.board);
    case PlanFormat::Pdf:
      return std::make_unique<PdfPlanWriter>(paper.size, paper.heading, paper.checked,
                                             paper.pdf_pages, sink, spill_files(), paper.board);
    case PlanFormat::Chirp:
      return make_chirp_writer(std::move(sink), paper.warnings);
  }
  return nullptr;
}

// The plan's input and what a pass reports: every problem on standard error as
// FILE:LINE: TEXT, and a failed read as the run's result. The first pass keeps its rows
// in a spool, which the writing passes read instead of the input; a spool that fails
// leaves them the input to read again, or, when it cannot be read again (a pipe), ends
// the run.
class PlanPasses {
 public:
  // `chirp_fields`: whether a writing pass writes CHIRP's format, the only one that
  // carries a CHIRP row's own fields over.
  PlanPasses(PassInput& input, std::string name, CommandStreams& streams, bool chirp_fields)
      : input_(input), name_(std::move(name)), streams_(streams), chirp_fields_(chirp_fields) {}

  // The first pass: the setting the rows share, or the run's end when any row is
  // bad or the input fails.
  std::optional<CommandResult> check(const PlanSettings& settings, PlanSetting& setting) {
    // A writing pass follows only a check without problems: it names none of the
    // frequencies, so it needs no record of where they were read.
    spool_ = std::make_unique<RowSpool>(chirp_fields_, false);
    if (spool_->error() != 0 && !input_.rereadable()) return spool_failure();
    std::FILE* stream = input_.next_pass();
    if (stream == nullptr) return input_failure(errno);
    ChannelPlanInput csv(stream, chirp_fields_);
    SpoolingRows rows(csv, *spool_, !input_.rereadable());
    check_ = check_channel_plan(rows, settings, {report(), report()});
    if (spool_->error() != 0 && !input_.rereadable()) return spool_failure();
    if (check_.read_error != 0) return input_failure(check_.read_error);
    if (check_.problems > 0) return finished(usage_error_status);
    setting = check_.setting;
    return std::nullopt;
  }

  // A writing pass through `writers`: the outcome, or the run's end.
  std::optional<CommandResult> write(const PlanSettings& settings,
                                     std::span<PlanWriter* const> writers, PlanSummary& summary) {
    if (spool_->error() == 0) {
      RowSpool::Rows rows(*spool_);
      PlanOutcome outcome =
          write_channel_plan(rows, settings, check_, writers, report(), spill_files());
      // Its file failed on the way back.
      if (outcome.read_error != 0) return spool_failure();
      return written(std::move(outcome), summary);
    }
    std::FILE* stream = input_.next_pass();
    if (stream == nullptr) return input_failure(errno);
    ChannelPlanInput rows(stream, chirp_fields_);
    return written(write_channel_plan(rows, settings, check_, writers, report(), spill_files()),
                   summary);
  }

  // Each problem on standard error, as FILE:LINE: TEXT.
  ProblemReport report() {
    return [this](const PlanProblem& problem) {
      streams_.err(name_ + ":" + std::to_string(problem.line) + ": " + problem.text + "\n");
    };
  }

 private:
  std::optional<CommandResult> written(PlanOutcome outcome, PlanSummary& summary) const {
    if (outcome.read_error != 0) return input_failure(outcome.read_error);
    if (outcome.problems > 0) return finished(usage_error_status);
    summary = std::move(outcome.summary);
    return std::nullopt;
  }
  // The spool failed (a full disk, no temporary folder): the input itself is not at
  // fault. It is what keeps a pipe for the second reading, and is named so.
  CommandResult spool_failure() const {
    return finished(1, failure_line("temporary copy of " + name_, spool_->error()));
  }
  CommandResult input_failure(int error) const {
    // Memory ran out while reading: not the plan's fault either.
    return finished(error == ENOMEM ? 1 : usage_error_status, failure_line(name_, error));
  }

  PassInput& input_;
  std::string name_;
  CommandStreams& streams_;
  bool chirp_fields_;
  std::unique_ptr<RowSpool> spool_;
  PlanCheck check_;  // what the first pass found, for the writing passes
};

CommandResult run_plan(const PlanArguments& args, CommandStreams& streams) {
  const PlanFormat format = read_plan_format(args.format);
  const std::optional<Board> board = read_board_option("plan", args.board);
  PlanSettings settings = read_settings(args);
  if (board) settings.board = &*board;
  const bool to_standard_output = args.output_option->count() == 0 || args.output == "-";
  const std::string input_name = args.file == "-" ? "standard input" : args.file;
  const std::vector<PrintOption> print_options = read_print_options("plan", args.print_options);
  const PrintJobSettings job{"varn plan " + input_name, print_options, true};

  PassInput input(args.file);
  if (input.open_error() != 0) {
    return finished(usage_error_status, failure_line(args.file, input.open_error()));
  }
  // Written over its own input, the plan would be lost, whatever link or name led there.
  if (!to_standard_output && names_open_file(args.output, input.fd())) {
    return finished(usage_error_status,
                    usage_message("plan", "-o: '" + args.output + "' is the plan being read"));
  }
  std::unique_ptr<ReplacedFile> output_file;
  if (!to_standard_output) {
    output_file = std::make_unique<ReplacedFile>(args.output);
    if (output_file->open_error() != 0) {
      return finished(1, failure_line(args.output, output_file->open_error()));
    }
  }

  const bool pdf = format == PlanFormat::Pdf;
  PlanPaper paper;
  paper.board = settings.board;
  if (pdf) {
    if (to_standard_output) refuse_pdf_to_terminal("plan");
    paper.size = args.sheet.paper_size("plan");
  }
  PlanPasses passes(input, input_name, streams, format == PlanFormat::Chirp);
  if (auto end = passes.check(settings, paper.checked)) return std::move(*end);
  paper.warnings = passes.report();
  paper.heading = plan_heading(args.file);
  PlanSummary summary;
  if (pdf) {
    // The PDF's pages laid out without drawing, so that each heading can say how many.
    PdfPlanWriter counting(paper.size, paper.heading, paper.checked, 0, PlanWriter::Sink(),
                           spill_files(), paper.board);
    PlanWriter* const writers[] = {&counting};
    if (auto end = passes.write(settings, writers, summary)) return std::move(*end);
    paper.pdf_pages = counting.pages();
  }
  // The printer first: when it fails, the run ends there and no output is published.
  std::vector<std::string> lost;
  bool shared_sheet = false;
  if (args.print && pdf && printer_takes_pdf()) {
    // A PDF job is one document, sent whole.
    std::string document;
    const std::unique_ptr<PlanWriter> sheet = make_writer(
        PlanFormat::Pdf, paper, [&document](std::string_view bytes) { document += bytes; });
    PlanWriter* const writers[] = {sheet.get()};
    if (auto end = passes.write(settings, writers, summary)) return std::move(*end);
    lost = print_sheet_as(true, job, [&] { return document; }, {});
  } else if (args.print) {
    SheetPrinter printer(job);
    // The printer's sheet is the -o file's too: made once, for the file publishes its
    // text only at the commit after the printer, and not at all if the printer fails.
    shared_sheet = format == PlanFormat::Sheet && output_file != nullptr;
    const std::unique_ptr<PlanWriter> sheet =
        make_writer(PlanFormat::Sheet, paper, [&](std::string_view text) {
          printer.take(text);
          if (shared_sheet) output_file->write(text);
        });
    PlanWriter* const writers[] = {sheet.get()};
    if (auto end = passes.write(settings, writers, summary)) return std::move(*end);
    printer.finish();
    lost = printer.lost_reports();
  }
  streams.err(lost_report_lines(lost));
  if (!shared_sheet) {
    const std::unique_ptr<PlanWriter> writer =
        make_writer(format, paper, [&](std::string_view text) {
          if (output_file) {
            output_file->write(text);
          } else {
            streams.out(text);
          }
        });
    if (output_file || streams.out_is_own_file()) writer->hand_on_whole_blocks();
    PlanWriter* const writers[] = {writer.get()};
    if (auto end = passes.write(settings, writers, summary)) return std::move(*end);
  }
  if (output_file) {
    if (const int error = output_file->commit(); error != 0) {
      return finished(1, failure_line(args.output, error));
    }
  }
  return finished(!lost.empty() || (args.strict && summary.strict_warning_total() > 0) ? 1 : 0);
}

}  // namespace

Subcommand add_plan_command(CLI::App& parser) {
  auto args = std::make_shared<PlanArguments>();
  parser.add_option("FILE", args->file);
  args->if_option = parser.add_option("--if", args->if_mhz);
  args->step_option = parser.add_option("--step", args->step_khz);
  args->tx_band_option = parser.add_option("--tx-band", args->tx_band);
  args->rx_band_option = parser.add_option("--rx-band", args->rx_band);
  add_board_option(parser, args->board);
  parser.add_option("--format", args->format);
  args->output_option = parser.add_option("-o,--output", args->output);
  add_sheet_options(parser, args->sheet, false);
  parser.add_flag("--print", args->print);
  add_print_option(parser, args->print_options);
  parser.add_flag("--strict", args->strict);
  return Subcommand{plan_help,
                    [args](CommandStreams& streams) { return run_plan(*args, streams); }};
}

}  // namespace varn
