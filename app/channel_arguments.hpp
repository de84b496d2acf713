#pragma once
// The arguments that name a channel, shared by the subcommands that work one out:
// TX [RX] --if MHZ --step KHZ --format FORMAT, read as the dialogue reads entries.

#include <string>
#include <string_view>

#include "app/argument_values.hpp"
#include "calc/channel.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace varn {

struct ChannelArguments {
  std::string tx;
  std::string rx;
  std::string if_mhz;
  std::string step_khz;
  std::string format = "text";
  CLI::Option* rx_option = nullptr;
  CLI::Option* if_option = nullptr;
  CLI::Option* step_option = nullptr;
};

// `args` must outlive the parse.
void add_channel_arguments(CLI::App& parser, ChannelArguments& args);

// The channel the arguments ask for; a TX of 0, which ends the dialogue, is refused.
[[nodiscard]] ChannelRequest read_channel_request(std::string_view command,
                                                  const ChannelArguments& args);

}  // namespace varn
