// varn check TX [RX] [--if MHZ] [--step KHZ] [--tx LINKS] [--rx LINKS] [--format ...]
//            [--print] [--print-option NAME=VALUE]...
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "app/cli/board_option.hpp"
#include "app/cli/channel_arguments.hpp"
#include "app/cli/subcommand.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "app/commands/paper_source.hpp"
#include "app/commands/print_job.hpp"
#include "app/commands/sheet_options.hpp"
#include "app/commands/sheet_printing.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/formats/bench_sheet.hpp"
#include "app/formats/channel_json.hpp"
#include "app/formats/check_output.hpp"
#include "app/paper/pdf_formats.hpp"
#include "calc/board/board_channel.hpp"
#include "calc/channel/channel_check.hpp"

namespace varn {
namespace {

constexpr std::string_view check_help =
    "A board as it is against the channel it should be set to: for each side\n"
    "given (either alone, or both), what the board gives now, the links to open,\n"
    "the links to close again and whether it matches. TX, RX, --if and --step are\n"
    "read as by 'varn chart'; LINKS names the links open now as the chart does,\n"
    "separated by commas or blanks (\"N9,N5,A0\", \"OPEN N 9\"; an empty text for\n"
    "none), or gives the two digit texts (\"1000110010:100001\").\n"
    "\n"
    "      --tx LINKS      the links open now on the transmit side\n"
    "      --rx LINKS      the links open now on the receive side\n"
    "      --if MHZ        receiver IF below 200 MHz (0: the default 10.7)\n"
    "      --step KHZ      channel step below 200 MHz (0: the default 5)\n"
    "      --board BOARD   check a board file, or a board by its name, whose links\n"
    "                      LINKS names as that board does\n"
    "      --format FMT    text (the default; warnings after the answer),\n"
    "                      csv (a row per side checked; warnings on standard\n"
    "                      error), json (one object, warnings inside), sheet\n"
    "                      (the bench sheet: the links as a grid, and per link\n"
    "                      O to open or C to close) or pdf (the same with pads)\n"
    "      --paper SIZE    a4 or letter, for pdf (default: PAPERSIZE,\n"
    "                      /etc/papersize, else a4)\n"
    "  -o, --output FILE   write to FILE, created or replaced once it is whole\n"
    "      --print         print the bench sheet on the printer (VARN_PRINTER):\n"
    "                      with pdf as PDF to a print service queue\n"
    "      --print-option NAME=VALUE\n"
    "                      a job option for the print service (repeatable)\n"
    "  -h, --help          display this help and exit\n"
    "\n"
    "Exit status: 0 when every side given matches; 1 when any differs, when the\n"
    "printer fails or when the print service lost the job; 2 for a usage error.\n";

struct CheckArguments {
  ChannelArguments channel;
  BoardOption board;
  std::string tx_links;
  std::string rx_links;
  // With these two, a side given as an empty text (no links open, still checked) can be told from
  // a side left out.
  CLI::Option* tx_links_option = nullptr;
  CLI::Option* rx_links_option = nullptr;
  SheetOptions sheet;
  bool print = false;
  PrintOptionArguments print_options;
};

// Works out the channel the board should be set to, reads the links open now on each side given,
// and compares the two once; the printed sheet and the answer both draw on that one ChannelCheck.
CommandResult run_check(const CheckArguments& args) {
  const OutputFormat format = read_output_format("check", args.channel.entries.format, true);
  const std::vector<PrintOption> print_options = read_print_options("check", args.print_options);
  const std::optional<Board> board = read_board_option("check", args.board);
  const ChannelRequest request =
      read_channel_request("check", args.channel, board ? &*board : nullptr);
  // On a board the links are named as the mode the channel takes names them, so the
  // channel comes first; else the links are read first, as they always were.
  std::optional<Channel> on_board;
  if (board) on_board = channel_on("check", board, request);
  // Null without a board, which the lambda below tests to pick the way a LINKS text is read.
  const BoardMode* mode = on_board ? find_mode(*board, on_board->board->mode) : nullptr;
  // Turns one side's text into SideLinks. With a mode the link names are the board's; otherwise
  // the text is read into N and A digits, which of_dialogue wraps, so both ways end in the type
  // the checks take. `what` is the option's name, handed on to the reader.
  const auto links = [&](std::string_view what, const std::string& text) {
    if (mode != nullptr) return read_board_links_argument("check", what, *mode, text);
    const LinkDigits digits = read_links_argument("check", what, text);
    return SideLinks::of_dialogue(digits.n_bits, digits.a_bits);
  };
  std::optional<SideLinks> tx;
  std::optional<SideLinks> rx;
  // The count is tested and not the text: --tx "" is a side with no link open and has to be
  // checked, while a missing --tx leaves tx without a value and that side out of the check.
  if (args.tx_links_option->count() > 0) tx = links("--tx", args.tx_links);
  if (args.rx_links_option->count() > 0) rx = links("--rx", args.rx_links);
  // One side is enough, but with neither there is nothing to compare. The test looks at the
  // optionals, so --tx "" alone passes.
  if (!tx && !rx) {
    throw UsageError(usage_message("check", "option '--tx' or '--rx' is required"));
  }

  // The channel is moved out of on_board, so nothing below may read on_board; the branch that
  // follows tests board instead. Without --board, this is where the channel is first worked out.
  const Channel channel = on_board ? std::move(*on_board) : make_channel(request);
  ChannelCheck check;
  if (board) {
    // This check hands back an error as text, which has to be looked at before the result is taken
    // out; thrown as a UsageError, it names the command.
    BoardChecking checking = check_board_channel(*board, channel, tx, rx);
    if (!checking.error.empty()) throw UsageError(usage_message("check", checking.error));
    check = std::move(checking.check);
  } else {
    check = check_channel(channel, tx, rx);
  }
  const std::string date = paper_date();
  const std::string file = args.sheet.output_file();
  // This and the paper size come before the printing, so a refusal of either leaves nothing on
  // paper.
  if (format == OutputFormat::Pdf && file.empty()) refuse_pdf_to_terminal("check");
  // True for "--format csv --print"; false for csv alone, where paper is filled with a4_paper and
  // goes unused.
  const bool needs_paper = format == OutputFormat::Pdf || args.print;
  const PaperSize paper = needs_paper ? args.sheet.paper_size("check") : a4_paper;
  // The two makers refer to channel, check, date and paper and read them at each call, so those
  // locals must stay unchanged and in scope until the answer has been made.
  const auto sheet = [&] { return check_sheet(channel, check, date); };
  const auto pdf = [&] { return check_pdf(channel, check, date, paper); };
  std::vector<std::string> lost;
  // An exception from printing means that nothing is published; what comes back in lost is added
  // once the answer exists.
  if (args.print) {
    lost = print_sheet_as(
        format == OutputFormat::Pdf,
        PrintJobSettings{"varn check " + channel_subject(channel), print_options, true}, pdf,
        sheet);
  }
  // The braces give the writers in the order text, csv, json, sheet, pdf. The status passed in
  // comes from the comparison alone: a mismatch gives 1, and warnings by themselves leave it at 0.
  CommandResult result = published(
      answer_in_format(
          format,
          {[&] { return check_text(channel, check); }, [&] { return check_csv(channel, check); },
           [&] { return json_text(check_json(channel, check)); }, sheet, pdf},
          channel.warnings, check.matches ? 0 : 1),
      file);
  add_lost_reports(lost, result);
  return result;
}

}  // namespace

Subcommand add_check_command(CLI::App& parser) {
  // One object holds what the parser fills and the run reads; the lambda's copy of the pointer
  // keeps it alive after this function returns.
  auto args = std::make_shared<CheckArguments>();
  add_channel_arguments(parser, args->channel);
  add_board_option(parser, args->board);
  args->tx_links_option = parser.add_option("--tx", args->tx_links);
  args->rx_links_option = parser.add_option("--rx", args->rx_links);
  add_sheet_options(parser, args->sheet, true);
  parser.add_flag("--print", args->print);
  add_print_option(parser, args->print_options);
  return Subcommand{check_help, [args](CommandStreams& /*streams*/) { return run_check(*args); }};
}

}  // namespace varn
