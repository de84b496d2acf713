#pragma once
// --board FILE|NAME, which chart, decode, check and plan take: the board a channel is
// worked out on, found as app/formats/board_catalogue.hpp says, in the folders the
// environment names.

#include <optional>
#include <string>
#include <string_view>

#include "app/formats/board_catalogue.hpp"
#include "calc/board/board.hpp"
#include "calc/channel/channel.hpp"
#include "calc/links/side_links.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace varn {

struct BoardOption {
  std::string value;
  CLI::Option* option = nullptr;
};

// `option` must outlive the parse.
void add_board_option(CLI::App& parser, BoardOption& option);

// The environment's XDG folders and home, read once where the board is looked up.
[[nodiscard]] BoardEnvironment board_environment();

// The board the option names, none when it is not given. A board that is not found is a
// usage error; one that cannot be read or is not a good board file ends the run with
// status 2 and one line naming its file, the place and what is wrong
// ("varn: radio.json: modes[1].n.bits: 40 is not 1 to 32").
[[nodiscard]] std::optional<Board> read_board_option(std::string_view command,
                                                     const BoardOption& option);

// A technician's list of the links open on one side of a board in that mode, as
// read_board_links() takes it; anything else is a usage error naming `what` ("--tx").
[[nodiscard]] SideLinks read_board_links_argument(std::string_view command, std::string_view what,
                                                  const BoardMode& mode, const std::string& text);

// The mode of the board that --mode names, or its first mode when --mode is not given.
[[nodiscard]] const BoardMode& read_board_mode(std::string_view command, const Board& board,
                                               const CLI::Option* mode_option,
                                               const std::string& text);

// The channel on the board when there is one, else as the dialogue works it out. A
// channel that no mode of the board takes ends the run with status 2 and a line that
// says so. `board` must outlive the channel.
[[nodiscard]] Channel channel_on(std::string_view command, const std::optional<Board>& board,
                                 const ChannelRequest& request);

}  // namespace varn
