/*
 * Registers the channel's arguments and turns them into a ChannelRequest once the line is parsed.
 * The entry options are split off so that they can be used without TX and RX. Reading first
 * converts the entries, then settles them into a pass and refuses a frequency out of reach, so a
 * request that is returned has passed that check.
 */
#include "app/cli/channel_arguments.hpp"

#include <CLI/CLI.hpp>

#include "app/cli/subcommand.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "calc/board/board_channel.hpp"
#include "calc/channel/channel_reach.hpp"

namespace varn {

void add_entry_options(CLI::App& parser, EntryOptions& options) {
  options.if_option = parser.add_option("--if", options.if_mhz);
  options.step_option = parser.add_option("--step", options.step_khz);
  parser.add_option("--format", options.format);
}

GivenEntries read_entry_options(std::string_view command, const EntryOptions& options) {
  GivenEntries given;
  // The flags keep "--if 0" apart from no --if at all, since both leave the value at 0.
  given.if_given = options.if_option->count() > 0;
  if (given.if_given) given.if_mhz = read_number_argument(command, "--if", options.if_mhz);
  given.step_given = options.step_option->count() > 0;
  if (given.step_given) given.step_khz = read_number_argument(command, "--step", options.step_khz);
  return given;
}

void add_channel_arguments(CLI::App& parser, ChannelArguments& args) {
  // TX is not marked as required for the parser; read_channel_request() asks for it instead.
  args.tx_option = parser.add_option("TX", args.tx);
  args.rx_option = parser.add_option("RX", args.rx);
  add_entry_options(parser, args.entries);
}

ChannelRequest read_channel_request(std::string_view command, const ChannelArguments& args,
                                    const Board* board) {
  ChannelRequest request;
  PassInputs& typed = request.typed;
  // Comes before the conversion, so that a missing TX is reported as missing and its empty text is
  // not read as a number.
  require_given(command, args.tx_option, "TX");
  typed.tx_mhz = read_number_argument(command, "TX", args.tx);
  if (typed.tx_mhz == 0)
    throw UsageError(usage_message(command, "TX: 0 is not a transmit frequency"));
  if (args.rx_option->count() > 0) typed.rx_mhz = read_number_argument(command, "RX", args.rx);
  const GivenEntries given = read_entry_options(command, args.entries);
  typed.if_mhz = given.if_mhz;
  typed.step_khz = given.step_khz;
  request.if_given = given.if_given;
  request.step_given = given.step_given;
  // A step typed as 0 still counts as given, but does not mark the option as the source of the
  // step.
  if (given.step_given && given.step_khz != 0) request.step_from = StepSource::Option;
  // A frequency far beyond the links is a slip of typing: named, never charted.
  const SettledPass pass = settle_pass(typed);
  // An RX of 0 is treated like one left out; checking that side would blame an RX the user never
  // chose.
  const bool rx_typed = args.rx_option->count() > 0 && typed.rx_mhz != 0;
  // Transmit goes first, so TX is the one named when both are out of reach.
  for (const Side side : {Side::Transmit, Side::Receive}) {
    if (side == Side::Receive && !rx_typed) break;  // the transmit frequency again
    // A board judges the entries as typed, while without one the settled pass is judged.
    const std::optional<ReachFault> fault =
        board != nullptr ? board_reach_fault(*board, typed, side) : reach_fault(pass, side);
    if (fault) {
      const bool transmit = side == Side::Transmit;
      throw UsageError(
          usage_message(command, std::string(transmit ? "TX" : "RX") + ": " +
                                     reach_fault_text(*fault, transmit ? args.tx : args.rx)));
    }
  }
  return request;
}

}  // namespace varn
