// varn check TX [RX] [--if MHZ] [--step KHZ] --tx LINKS [--rx LINKS] [--format ...]
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "app/cli/channel_arguments.hpp"
#include "app/commands/subcommand.hpp"
#include "app/formats/channel_csv.hpp"
#include "app/formats/channel_json.hpp"
#include "app/formats/channel_text.hpp"
#include "app/formats/text_table.hpp"
#include "calc/links/board_check.hpp"
#include "calc/links/link_names.hpp"

namespace varn {
namespace {

constexpr std::string_view check_help =
    "Usage: varn check TX [RX] --tx LINKS [--rx LINKS] [OPTION]...\n"
    "A board as it is against the channel it should be set to: for each side\n"
    "given, the links to open, the links to close again and whether it matches.\n"
    "TX, RX, --if and --step are read as by 'varn chart'; LINKS names the links\n"
    "open now, separated by commas or blanks (\"N9,N5,N4,N1,A5,A0\"; an empty text\n"
    "for none), or gives the two digit texts (\"1000110010:100001\").\n"
    "\n"
    "      --tx LINKS      the links open now on the transmit side\n"
    "      --rx LINKS      the links open now on the receive side\n"
    "      --if MHZ        receiver IF below 200 MHz (0: the default 10.7)\n"
    "      --step KHZ      channel step below 200 MHz (0: the default 5)\n"
    "      --format FMT    text (the default; warnings on standard error),\n"
    "                      csv (a row per side checked) or json (one object)\n"
    "      --help          display this help and exit\n"
    "\n"
    "Exit status: 0 when every side given matches; 1 when any differs;\n"
    "2 for a usage error.\n";

struct CheckArguments {
  ChannelArguments channel;
  std::string tx_links;
  std::string rx_links;
  CLI::Option* rx_links_option = nullptr;
};

struct SideOnBoard {
  const ChannelSide* side = nullptr;
  LinkDigits board;
  SideCheck check;
};

std::vector<SideOnBoard> checked_sides(const Channel& channel, const LinkDigits& tx,
                                       const std::optional<LinkDigits>& rx) {
  std::vector<SideOnBoard> out;
  const auto add = [&out](const ChannelSide& side, const LinkDigits& board) {
    out.push_back({&side, board, check_side(LinkDigits{side.n_bits, side.a_bits}, board)});
  };
  add(channel.transmit, tx);
  if (rx) add(channel.receive, *rx);
  return out;
}

std::string check_text(const Channel& channel, const std::vector<SideOnBoard>& sides) {
  std::vector<TextRow> rows;
  for (const SideOnBoard& s : sides) {
    TextRow row{"board, " + std::string(side_name(s.side->side)),
                s.check.matches ? "matches" : "differs"};
    if (!s.check.to_open.empty()) row.push_back("open " + blank_separated(s.check.to_open));
    if (!s.check.to_close.empty()) row.push_back("close " + blank_separated(s.check.to_close));
    rows.push_back(std::move(row));
  }
  return channel_text(channel) + "\n" + text_table(rows);
}

Json check_json(const Channel& channel, const std::vector<SideOnBoard>& sides, bool matches) {
  Json out = channel_json(channel);
  Json check;
  check["transmit"] = nullptr;
  check["receive"] = nullptr;
  for (const SideOnBoard& s : sides) {
    Json item;
    item["board_open"] = names_json(open_links(s.board.n_bits, s.board.a_bits));
    item["to_open"] = names_json(s.check.to_open);
    item["to_close"] = names_json(s.check.to_close);
    item["matches"] = s.check.matches;
    check[std::string(side_name(s.side->side))] = std::move(item);
  }
  check["matches"] = matches;
  out["check"] = std::move(check);
  return out;
}

std::string check_csv(const Channel& channel, const std::vector<SideOnBoard>& sides) {
  std::vector<std::string> header = channel_csv_header();
  header.insert(header.end(), {"board_open", "to_open", "to_close", "matches"});
  std::string out = csv_line(header);
  for (const SideOnBoard& s : sides) {
    std::vector<std::string> fields = channel_csv_fields(channel, *s.side);
    fields.insert(fields.end(),
                  {blank_separated(open_links(s.board.n_bits, s.board.a_bits)),
                   blank_separated(s.check.to_open), blank_separated(s.check.to_close),
                   s.check.matches ? "yes" : "no"});
    out += csv_line(fields);
  }
  return out;
}

CommandResult run_check(const CheckArguments& args) {
  const OutputFormat format = read_output_format("check", args.channel.entries.format);
  const ChannelRequest request = read_channel_request("check", args.channel);
  const LinkDigits tx = read_links_argument("check", "--tx", args.tx_links);
  std::optional<LinkDigits> rx;
  if (args.rx_links_option->count() > 0) rx = read_links_argument("check", "--rx", args.rx_links);

  const Channel channel = make_channel(request);
  const std::vector<SideOnBoard> sides = checked_sides(channel, tx, rx);
  bool matches = true;
  for (const SideOnBoard& s : sides) matches = matches && s.check.matches;

  return answer_in_format(
      format,
      {[&] { return check_text(channel, sides); }, [&] { return check_csv(channel, sides); },
       [&] { return json_text(check_json(channel, sides, matches)); }},
      channel.warnings, matches ? 0 : 1);
}

}  // namespace

Subcommand add_check_command(CLI::App& program) {
  auto args = std::make_shared<CheckArguments>();
  CLI::App* parser = program.add_subcommand("check");
  add_channel_arguments(*parser, args->channel);
  parser->add_option("--tx", args->tx_links)->required();
  args->rx_links_option = parser->add_option("--rx", args->rx_links);
  return Subcommand{parser, check_help, [args] { return run_check(*args); }};
}

}  // namespace varn
