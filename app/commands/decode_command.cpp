// varn decode --mode high|5k|6.25k [--if MHZ] [--step KHZ] --tx LINKS [--rx LINKS]
//             [--format text|csv|json]
#include <CLI/CLI.hpp>
#include <memory>

#include "app/cli/argument_values.hpp"
#include "app/cli/channel_arguments.hpp"
#include "app/commands/subcommand.hpp"
#include "app/formats/channel_csv.hpp"
#include "app/formats/channel_json.hpp"
#include "app/formats/channel_text.hpp"
#include "app/formats/number_text.hpp"
#include "app/formats/text_table.hpp"
#include "calc/channel/link_decode.hpp"
#include "calc/links/link_names.hpp"

namespace varn {
namespace {

constexpr std::string_view decode_help =
    "Usage: varn decode --mode MODE --tx LINKS [--rx LINKS] [OPTION]...\n"
    "The frequency that the links open on a board give. LINKS names the open\n"
    "links as the chart does, separated by commas or blanks (\"N9,N5,N4,N1,A5,A0\";\n"
    "an empty text for none), or gives the two digit texts (\"1000110010:100001\").\n"
    "\n"
    "      --mode MODE     high (200 MHz and above), 5k or 6.25k (the step's mode)\n"
    "      --tx LINKS      the transmit side's open links\n"
    "      --rx LINKS      the receive side's open links\n"
    "      --if MHZ        receiver IF below 200 MHz (0: the default 10.7)\n"
    "      --step KHZ      channel step in the 5k mode (0: the default 5)\n"
    "      --format FMT    text (the default; warnings on standard error),\n"
    "                      csv (a row per side) or json (one object)\n"
    "      --help          display this help and exit\n"
    "\n"
    "Warnings: a-range (the A count reaches one N count: other links give the\n"
    "same frequency), step, ignored.\n"
    "Exit status: 0; 2 for a usage error.\n";

struct DecodeArguments {
  std::string mode;
  std::string tx;
  std::string rx;
  CLI::Option* rx_option = nullptr;
  EntryOptions entries;
};

Mode read_mode(const std::string& text) {
  if (text == "high") return Mode::HighBand;
  if (text == "5k") return Mode::Step5k;
  if (text == "6.25k") return Mode::Step6k25;
  refuse_choice("decode", "--mode", text, "high, 5k or 6.25k");
}

DecodeRequest read_request(const DecodeArguments& args) {
  DecodeRequest request;
  request.mode = read_mode(args.mode);
  request.transmit = read_links_argument("decode", "--tx", args.tx);
  if (args.rx_option->count() > 0) request.receive = read_links_argument("decode", "--rx", args.rx);
  const GivenEntries given = read_entry_options("decode", args.entries);
  request.if_mhz = given.if_mhz;
  request.step_khz = given.step_khz;
  request.if_given = given.if_given;
  request.step_given = given.step_given;
  return request;
}

std::vector<const DecodedSide*> sides_of(const DecodedBoard& board) {
  std::vector<const DecodedSide*> sides{&board.transmit};
  if (board.receive) sides.push_back(&*board.receive);
  return sides;
}

std::string decode_text(const DecodedBoard& board) {
  const TextRow head{"side", "N", "N9..N0", "A", "A5..A0", "synth kHz", "gives MHz"};
  std::vector<TextRow> rows;
  std::vector<TextRow> links;
  for (const DecodedSide* side : sides_of(board)) {
    rows.push_back({std::string(side_name(side->side)), std::to_string(side->n),
                    std::string(side->digits.n_bits.view()), std::to_string(side->a),
                    std::string(side->digits.a_bits.view()), side->synth_khz.to_string(),
                    side->achieved_mhz.to_string()});
    links.push_back({"open on " + std::string(side_name(side->side)), names_text(side->open)});
  }
  return mode_line(board.mode, board.inputs) + "\n\n" + text_table(head, rows) + "\n" +
         text_table(links);
}

Json decode_json(const DecodedBoard& board) {
  Json out;
  out["mode"] = std::string(mode_name(board.mode));
  out["if_mhz"] = entry_json(board.mode, board.inputs.if_mhz);
  out["step_khz"] = entry_json(board.mode, board.inputs.step_khz);
  out["transmit"] = nullptr;
  out["receive"] = nullptr;
  for (const DecodedSide* side : sides_of(board)) {
    Json item;
    item["open"] = names_json(side->open);
    item["n"] = side->n;
    item["a"] = side->a;
    item["n_bits"] = std::string(side->digits.n_bits.view());
    item["a_bits"] = std::string(side->digits.a_bits.view());
    item["synth_khz"] = side->synth_khz.to_string();
    item["achieved_mhz"] = side->achieved_mhz.to_string();
    out[std::string(side_name(side->side))] = std::move(item);
  }
  out["warnings"] = warnings_json(board.warnings);
  return out;
}

std::string decode_csv(const DecodedBoard& board) {
  std::string out = csv_line({"mode", "if_mhz", "step_khz", "side", "open", "n", "a", "n_bits",
                              "a_bits", "synth_khz", "achieved_mhz", "warnings", "warning_texts"});
  const bool high_band = board.mode == Mode::HighBand;
  for (const DecodedSide* side : sides_of(board)) {
    out += csv_line(
        {std::string(mode_name(board.mode)), high_band ? "" : number_text(board.inputs.if_mhz),
         high_band ? "" : number_text(board.inputs.step_khz), std::string(side_name(side->side)),
         blank_separated(side->open), std::to_string(side->n), std::to_string(side->a),
         std::string(side->digits.n_bits.view()), std::string(side->digits.a_bits.view()),
         side->synth_khz.to_string(), side->achieved_mhz.to_string(),
         warning_codes(board.warnings, side->side), warning_texts(board.warnings, side->side)});
  }
  return out;
}

CommandResult run_decode(const DecodeArguments& args) {
  const OutputFormat format = read_output_format("decode", args.entries.format);
  const DecodedBoard board = decode_links(read_request(args));
  return answer_in_format(format,
                          {[&] { return decode_text(board); }, [&] { return decode_csv(board); },
                           [&] { return json_text(decode_json(board)); }},
                          board.warnings, 0);
}

}  // namespace

Subcommand add_decode_command(CLI::App& program) {
  auto args = std::make_shared<DecodeArguments>();
  CLI::App* parser = program.add_subcommand("decode");
  parser->add_option("--mode", args->mode)->required();
  parser->add_option("--tx", args->tx)->required();
  args->rx_option = parser->add_option("--rx", args->rx);
  add_entry_options(*parser, args->entries);
  return Subcommand{parser, decode_help, [args] { return run_decode(*args); }};
}

}  // namespace varn
