#pragma once
// The arguments that name a channel, shared by the subcommands that work one out:
// TX [RX] --if MHZ --step KHZ --format FORMAT, read as the dialogue reads entries;
// and the last three alone, which decode takes too.

#include <string>
#include <string_view>

#include "app/cli/argument_values.hpp"
#include "calc/board/board.hpp"
#include "calc/channel/channel.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace varn {

// --if MHZ, --step KHZ and --format FORMAT, which every subcommand takes.
struct EntryOptions {
  std::string if_mhz;
  std::string step_khz;
  std::string format = "text";
  CLI::Option* if_option = nullptr;
  CLI::Option* step_option = nullptr;
};

// The IF and the step as given (0 where not), and whether each was given at all.
struct GivenEntries {
  double if_mhz = 0;
  double step_khz = 0;
  bool if_given = false;
  bool step_given = false;
};

// `options` must outlive the parse.
void add_entry_options(CLI::App& parser, EntryOptions& options);
[[nodiscard]] GivenEntries read_entry_options(std::string_view command,
                                              const EntryOptions& options);

struct ChannelArguments {
  std::string tx;
  std::string rx;
  CLI::Option* tx_option = nullptr;
  CLI::Option* rx_option = nullptr;
  EntryOptions entries;
};

// TX [RX] and the entry options; `args` must outlive the parse.
void add_channel_arguments(CLI::App& parser, ChannelArguments& args);

// The channel the arguments ask for; a TX missing, or of 0, which ends the dialogue, is
// refused, and so is a frequency far beyond what the links reach: in the dialogue's
// modes, or on `board` (when not null) in the mode that takes the channel.
[[nodiscard]] ChannelRequest read_channel_request(std::string_view command,
                                                  const ChannelArguments& args,
                                                  const Board* board = nullptr);

}  // namespace varn
