// varn chart TX [RX] [--if MHZ] [--step KHZ] [--board FILE|NAME]
//            [--format text|csv|json|sheet] [--print] [--print-option NAME=VALUE]...
//            [--strict]
#include <CLI/CLI.hpp>
#include <memory>

#include "app/cli/board_option.hpp"
#include "app/cli/channel_arguments.hpp"
#include "app/cli/subcommand.hpp"
#include "app/commands/paper_source.hpp"
#include "app/commands/print_job.hpp"
#include "app/commands/sheet_options.hpp"
#include "app/commands/sheet_printing.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/formats/bench_sheet.hpp"
#include "app/formats/channel_csv.hpp"
#include "app/formats/channel_json.hpp"
#include "app/formats/channel_text.hpp"
#include "app/paper/pdf_formats.hpp"

namespace varn {
namespace {

constexpr std::string_view chart_help =
    "Work out the links of one channel as the dialogue does, and the frequency\n"
    "they really give. TX and RX are in MHz, written as the dialogue takes them;\n"
    "RX omitted or 0 is TX. Below 200 MHz the IF (default 10.7) and the step\n"
    "(default 5) choose the mode as in the dialogue. A frequency far beyond what\n"
    "the links reach (twice the highest they give), or a TX below zero, is refused\n"
    "as the slip it likely is (kHz typed for MHz, a thousands blank).\n"
    "\n"
    "      --if MHZ        receiver IF below 200 MHz (0: the default 10.7)\n"
    "      --step KHZ      channel step below 200 MHz (0: the default 5)\n"
    "      --board BOARD   work the channel out on a board file, or a board by\n"
    "                      its name (varn boards lists them)\n"
    "      --format FMT    text (the default; warnings after the answer),\n"
    "                      csv (a row per side; warnings on standard error),\n"
    "                      json (one object, warnings inside), sheet (the\n"
    "                      bench sheet: the links as a grid, to tick off) or\n"
    "                      pdf (the bench sheet with a pad per link)\n"
    "      --paper SIZE    a4 or letter, for pdf (default: PAPERSIZE,\n"
    "                      /etc/papersize, else a4)\n"
    "  -o, --output FILE   write to FILE, created or replaced once it is whole\n"
    "      --print         print the bench sheet on the printer (VARN_PRINTER):\n"
    "                      with pdf as PDF to a print service queue\n"
    "      --print-option NAME=VALUE\n"
    "                      a job option for the print service (repeatable)\n"
    "      --strict        exit with status 1 when there is any warning\n"
    "  -h, --help          display this help and exit\n"
    "\n"
    "Warnings: off-raster, saturated, negative, step, report-differs, ignored;\n"
    "on a board: off-raster, saturated, negative, swallow, ignored.\n"
    "Exit status: 0; 1 with --strict after a warning, or when the printer fails\n"
    "or the print service lost the job; 2 for a usage error.\n";

struct ChartArguments {
  ChannelArguments channel;
  BoardOption board;
  SheetOptions sheet;
  bool print = false;
  PrintOptionArguments print_options;
  bool strict = false;
};

// The order matters: the board is read before the request that may depend on it, and the request
// before the channel. Format, print options and paper are settled before anything is printed or
// published, so a refusal there leaves no half-done output.
CommandResult run_chart(const ChartArguments& args) {
  const OutputFormat format = read_output_format("chart", args.channel.entries.format, true);
  const std::vector<PrintOption> print_options = read_print_options("chart", args.print_options);
  const std::optional<Board> board = read_board_option("chart", args.board);
  // The optional board becomes a plain pointer, null without --board; it points into the local
  // above, which outlives the call.
  const ChannelRequest request =
      read_channel_request("chart", args.channel, board ? &*board : nullptr);
  const Channel channel = channel_on("chart", board, request);
  // Warnings count only with --strict: two warnings give status 0 without it and 1 with it.
  const int status = args.strict && !channel.warnings.empty() ? 1 : 0;
  // Taken once, so that a printed sheet and one written as the answer carry the same date even
  // when midnight passes between them.
  const std::string date = paper_date();
  const std::string file = args.sheet.output_file();
  // Stands before the print step, so that a refusal here comes before any job is sent.
  if (format == OutputFormat::Pdf && file.empty()) refuse_pdf_to_terminal("chart");
  const bool needs_paper = format == OutputFormat::Pdf || args.print;
  // The paper size is asked for just for a PDF answer or for printing. For csv without --print,
  // a4_paper is a filler that the chosen writer does not read.
  const PaperSize paper = needs_paper ? args.sheet.paper_size("chart") : a4_paper;
  // Both lambdas hold references to locals and make their text when called, so they must not
  // outlive this function. With --print, one may run for the printer and again for the answer.
  const auto sheet = [&] { return chart_sheet(channel, date); };
  const auto pdf = [&] { return chart_pdf(channel, date, paper); };
  std::vector<std::string> lost;
  // Printing comes before publishing: an exception thrown here leaves the answer unpublished.
  if (args.print) {
    lost = print_sheet_as(
        format == OutputFormat::Pdf,
        PrintJobSettings{"varn chart " + channel_subject(channel), print_options, true}, pdf,
        sheet);
  }
  // The five writers are matched to FormatWriters by position and share one type, so two swapped
  // lambdas would still compile and give the wrong format.
  CommandResult result = published(
      answer_in_format(format,
                       {[&] { return channel_text(channel); }, [&] { return channel_csv(channel); },
                        [&] { return json_text(channel_json(channel)); }, sheet, pdf},
                       channel.warnings, status),
      file);
  // The status was fixed before printing, so what the lost reports mean for the caller can enter
  // the result only here.
  add_lost_reports(lost, result);
  return result;
}

}  // namespace

Subcommand add_chart_command(CLI::App& parser) {
  // Shared, since the parser writes into these fields after this function returns and the lambda
  // reads them later still.
  auto args = std::make_shared<ChartArguments>();
  add_channel_arguments(parser, args->channel);
  add_board_option(parser, args->board);
  add_sheet_options(parser, args->sheet, true);
  parser.add_flag("--print", args->print);
  add_print_option(parser, args->print_options);
  parser.add_flag("--strict", args->strict);
  return Subcommand{chart_help, [args](CommandStreams& /*streams*/) { return run_chart(*args); }};
}

}  // namespace varn
