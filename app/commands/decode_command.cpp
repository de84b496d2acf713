// varn decode --mode high|5k|6.25k [--if MHZ] [--step KHZ] --tx LINKS [--rx LINKS]
//             [--format text|csv|json|chirp]
// varn decode --board FILE|NAME [--mode NAME] [--if MHZ] --tx LINKS [--rx LINKS] ...
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <memory>

#include "app/cli/argument_values.hpp"
#include "app/cli/board_option.hpp"
#include "app/cli/channel_arguments.hpp"
#include "app/cli/subcommand.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/formats/channel_json.hpp"
#include "app/formats/channel_text.hpp"
#include "app/formats/chirp_csv.hpp"
#include "app/formats/decode_output.hpp"
#include "calc/board/board_channel.hpp"
#include "calc/channel/link_decode.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {
namespace {

// Written by hand, since the options are registered below without descriptions: an option, format
// or mode spelling added to the code has to be added here too.
constexpr std::string_view decode_help =
    "The frequency that the links open on a board give. LINKS names the open\n"
    "links as the chart does, separated by commas or blanks (\"N9,N5,N4,N1,A5,A0\",\n"
    "\"OPEN N 9\"; an empty text for none), or gives the two digit texts\n"
    "(\"1000110010:100001\").\n"
    "\n"
    "      --mode MODE     high (200 MHz and above), 5k or 6.25k (the step's mode),\n"
    "                      or as the chart prints it: HighBand, Step5k, Step6k25;\n"
    "                      with --board, the name of one of its modes (the first\n"
    "                      when omitted)\n"
    "      --board BOARD   the links of a board file, or a board by its name,\n"
    "                      named as that board names them\n"
    "      --tx LINKS      the transmit side's open links\n"
    "      --rx LINKS      the receive side's open links\n"
    "      --if MHZ        receiver IF below 200 MHz (0: the default 10.7)\n"
    "      --step KHZ      channel step in the 5k mode (0: the default 5; 6.25 is\n"
    "                      the 6.25k mode)\n"
    "      --format FMT    text (the default; warnings after the answer),\n"
    "                      csv (a row per side; warnings on standard error),\n"
    "                      json (one object, warnings inside) or chirp (the\n"
    "                      board as one CHIRP channel, with --rx)\n"
    "  -h, --help          display this help and exit\n"
    "\n"
    "Warnings: a-range (the A count reaches one N count: other links give the\n"
    "same frequency), step, ignored; on a board: swallow (A above N), ignored.\n"
    "Exit status: 0; 2 for a usage error.\n";

// The parser fills the texts; the option pointers tell an omitted option from an empty one. The
// links need that difference: --tx "" is given and names no open link, while a missing --tx is a
// usage error.
struct DecodeArguments {
  std::string mode;
  BoardOption board;
  std::string tx;
  std::string rx;
  CLI::Option* mode_option = nullptr;
  CLI::Option* tx_option = nullptr;
  CLI::Option* rx_option = nullptr;
  EntryOptions entries;
};

// The sizes are compared first because std::equal reads as many characters of b as a holds, and
// would run past the end of a shorter b.
bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for a negative value other than EOF, and a byte above 127
           // is negative where char is signed.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The short names, and the names the chart prints, in either case.
Mode read_mode(const std::string& text) {
  // Each mode is tried under both its names: "6.25K" matches in the third turn by the short name,
  // "highband" in the first by the printed one.
  for (const Mode mode : {Mode::HighBand, Mode::Step5k, Mode::Step6k25}) {
    const std::string_view short_name = mode == Mode::HighBand ? "high"
                                        : mode == Mode::Step5k ? "5k"
                                                               : "6.25k";
    if (same_letters(text, short_name) || same_letters(text, mode_name(mode))) return mode;
  }
  refuse_choice("decode", "--mode", text, "high, 5k or 6.25k; HighBand, Step5k or Step6k25");
}

DecodeRequest read_request(const DecodeArguments& args) {
  require_given("decode", args.mode_option, "--mode");
  require_given("decode", args.tx_option, "--tx");
  DecodeRequest request;
  request.mode = read_mode(args.mode);
  request.transmit = read_links_argument("decode", "--tx", args.tx);
  // Left untouched when --rx is omitted; --rx "" counts as given and is read as a receive side
  // with no open link.
  if (args.rx_option->count() > 0) request.receive = read_links_argument("decode", "--rx", args.rx);
  const GivenEntries given = read_entry_options("decode", args.entries);
  request.if_mhz = given.if_mhz;
  request.step_khz = given.step_khz;
  // Carried beside the values because 0 can be entered and means the default: the number alone
  // would not show that the option was used.
  request.if_given = given.if_given;
  request.step_given = given.step_given;
  // The dialogue works a step of 6.25 in its own mode, never in the 5 kHz one: the
  // board was set in the other mode, or the step is mistyped.
  if (request.mode == Mode::Step5k && given.step_given && given.step_khz == step_6k25_khz) {
    // So --mode 5k --step 6.25 ends here, while --mode high --step 6.25 goes on to decode_links.
    throw UsageError(
        usage_message("decode",
                      "--step 6.25 is not a step of the 5k mode: the 6.25 kHz step has its own "
                      "mode, --mode 6.25k"));
  }
  return request;
}

// In a mode of a board: its link names, its arithmetic.
DecodedBoard decode_on_board(const DecodeArguments& args, const Board& board) {
  // Only --tx is required here: --mode may be omitted, and the board's first mode is then taken.
  // The mode has to be known before the links, whose names are looked up in it.
  require_given("decode", args.tx_option, "--tx");
  const BoardMode& mode = read_board_mode("decode", board, args.mode_option, args.mode);
  BoardDecodeRequest request;
  request.transmit = read_board_links_argument("decode", "--tx", mode, args.tx);
  if (args.rx_option->count() > 0)
    request.receive = read_board_links_argument("decode", "--rx", mode, args.rx);
  const GivenEntries given = read_entry_options("decode", args.entries);
  request.if_mhz = given.if_mhz;
  request.if_given = given.if_given;
  request.step_given = given.step_given;
  BoardDecoding decoding = decode_board_links(board, mode, request);
  if (!decoding.error.empty()) throw UsageError(usage_message("decode", decoding.error));
  // The board is a member of a local variable, which a plain return would copy; std::move lets it
  // be moved out.
  return std::move(decoding.board);
}

CommandResult run_decode(const DecodeArguments& args) {
  // CHIRP's format is a channel: the receive side too, or CHIRP would have no frequency.
  if (args.entries.format == "chirp") {
    if (args.rx_option->count() == 0) {
      throw UsageError(usage_message(
          "decode", "--format chirp needs --rx: a CHIRP channel has its receive frequency"));
    }
    const DecodedBoard board = decode_links(read_request(args));
    CommandResult result;
    // Has to be cleared, for it starts as true and the caller would run the dialogue instead of
    // writing the answer.
    result.run_dialogue = false;
    result.out = decode_chirp(board);
    result.err = warning_lines(board.warnings);
    return result;
  }
  // "chirp" has already returned above. The format is read before the board option, so a bad
  // format is refused before --board is looked at.
  const OutputFormat format = read_output_format("decode", args.entries.format);
  const std::optional<Board> on = read_board_option("decode", args.board);
  const DecodedBoard board = on ? decode_on_board(args, *on) : decode_links(read_request(args));
  // The writers are lambdas over the one decoded board, so only the chosen format need be worked
  // out. The null entries stand for formats this command has no writer for. The status is 0 even
  // with warnings.
  return answer_in_format(format,
                          {[&] { return decode_text(board); }, [&] { return decode_csv(board); },
                           [&] { return json_text(decode_json(board)); }, nullptr, nullptr},
                          board.warnings, 0);
}

}  // namespace

Subcommand add_decode_command(CLI::App& parser) {
  // Shared, because the parser keeps references to these members and fills them after this
  // function has returned; the lambda's copy of the pointer keeps them alive until the command
  // runs.
  auto args = std::make_shared<DecodeArguments>();
  args->mode_option = parser.add_option("--mode", args->mode);
  args->tx_option = parser.add_option("--tx", args->tx);
  args->rx_option = parser.add_option("--rx", args->rx);
  add_entry_options(parser, args->entries);
  add_board_option(parser, args->board);
  return Subcommand{decode_help, [args](CommandStreams& /*streams*/) { return run_decode(*args); }};
}

}  // namespace varn
