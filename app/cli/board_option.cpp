/*
 * Takes --board from its text to a loaded Board, then picks the mode, reads link lists for it and
 * works out the channel. The board is optional throughout: with none, channel_on() falls back to
 * the channel made without a board. Each failure leaves as a UsageError, some worded as usage
 * messages and others as a plain line after the program name.
 */
#include "app/cli/board_option.hpp"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "app/cli/argument_values.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "calc/board/board_channel.hpp"

namespace varn {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  // getenv() gives null for an unset variable, which a std::string must not be built from; unset
  // and empty therefore look alike to the catalogue.
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

void add_board_option(CLI::App& parser, BoardOption& option) {
  option.option = parser.add_option("--board", option.value);
}

BoardEnvironment board_environment() {
  return BoardEnvironment{variable("XDG_CONFIG_HOME"), variable("HOME"), variable("XDG_DATA_DIRS")};
}

std::optional<Board> read_board_option(std::string_view command, const BoardOption& option) {
  // The pointer is null until add_board_option() has run, and that too counts as no board.
  if (option.option == nullptr || option.option->count() == 0) return std::nullopt;
  const std::vector<std::filesystem::path> folders = board_folders(board_environment());
  const std::optional<BoardSource> source = find_board_source(option.value, folders);
  if (!source) {
    std::string looked;
    // Each folder brings its own ", ", so the text runs on into "nor built in": "in /a, /b, nor
    // built in".
    for (const std::filesystem::path& folder : folders) looked += folder.string() + ", ";
    throw UsageError(usage_message(command, "--board: no board '" + option.value + "' in " +
                                                looked + "nor built in (varn boards lists them)"));
  }
  LoadedBoard loaded = load_board(*source);
  // Not a usage error: the command line is right, the file is not. One line, status 2.
  if (!loaded.board) throw UsageError(std::string(program_name) + ": " + loaded.error + "\n");
  return std::move(loaded.board);
}

SideLinks read_board_links_argument(std::string_view command, std::string_view what,
                                    const BoardMode& mode, const std::string& text) {
  BoardLinksReading reading = read_board_links(mode, text);
  if (!reading.accepted)
    throw UsageError(usage_message(command, std::string(what) + ": " + reading.error));
  return reading.links;
}

const BoardMode& read_board_mode(std::string_view command, const Board& board,
                                 const CLI::Option* mode_option, const std::string& text) {
  // front() needs a board with at least one mode. The reference returned here, or from the search
  // by name, points into `board` and is good only as long as it is.
  if (mode_option == nullptr || mode_option->count() == 0) return board.modes.front();
  if (const BoardMode* mode = find_mode(board, text)) return *mode;
  std::string names;
  for (std::size_t i = 0; i < board.modes.size(); ++i) {
    // Three modes A, B and C give "A, B or C": nothing before the first, ", " at i = 1, and " or "
    // at i = 2, where i + 1 equals the size. A single mode gets no separator.
    names += i == 0 ? "" : i + 1 == board.modes.size() ? " or " : ", ";
    names += board.modes[i].name;
  }
  refuse_choice(command, "--mode", text, "board " + board.name + ": " + names);
}

Channel channel_on(std::string_view command, const std::optional<Board>& board,
                   const ChannelRequest& request) {
  if (!board) return make_channel(request);
  // An empty result means that no mode of the board takes the request.
  std::optional<Channel> channel = make_board_channel(*board, request);
  if (!channel) {
    throw UsageError(std::string(program_name) + ": " + std::string(command) + ": " +
                     no_mode_text(*board, request.typed) + "\n");
  }
  return std::move(*channel);
}

}  // namespace varn
