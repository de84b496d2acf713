/*
 * Takes TX, RX, --if and --step from the command line to the ChannelRequest a channel is worked
 * out from. Registration ties each option to a string in ChannelArguments; after the parse, the
 * strings are converted and the kept option pointers tell which were given.
 */
#include "app/channel_arguments.hpp"

#include <CLI/CLI.hpp>

#include "app/usage_error.hpp"
#include "app/usage_message.hpp"

namespace varn {

void add_channel_arguments(CLI::App& parser, ChannelArguments& args) {
  parser.add_option("TX", args.tx)->required();
  args.rx_option = parser.add_option("RX", args.rx);
  args.if_option = parser.add_option("--if", args.if_mhz);
  args.step_option = parser.add_option("--step", args.step_khz);
  parser.add_option("--format", args.format);
}

ChannelRequest read_channel_request(std::string_view command, const ChannelArguments& args) {
  ChannelRequest request;
  PassInputs& typed = request.typed;
  typed.tx_mhz = read_number_argument(command, "TX", args.tx);
  // The parser insists on a TX, so only its value is checked here.
  if (typed.tx_mhz == 0)
    throw UsageError(usage_message(command, "TX: 0 is not a transmit frequency"));
  // An RX left out keeps the value PassInputs starts with.
  if (args.rx_option->count() > 0) typed.rx_mhz = read_number_argument(command, "RX", args.rx);
  request.if_given = args.if_option->count() > 0;
  if (request.if_given) typed.if_mhz = read_number_argument(command, "--if", args.if_mhz);
  request.step_given = args.step_option->count() > 0;
  if (request.step_given) typed.step_khz = read_number_argument(command, "--step", args.step_khz);
  return request;
}

}  // namespace varn
