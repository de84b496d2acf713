// varn boards [show BOARD]
#include <CLI/CLI.hpp>
#include <memory>

#include "app/cli/board_option.hpp"
#include "app/cli/subcommand.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/formats/board_catalogue.hpp"
#include "app/formats/board_list.hpp"

namespace varn {
namespace {

constexpr std::string_view boards_help =
    "The boards that --board can name: each board file's name, where it is and its\n"
    "description. A name is looked up in $XDG_CONFIG_HOME/varn/boards (by default\n"
    "~/.config/varn/boards), then in varn/boards of each of $XDG_DATA_DIRS (by\n"
    "default /usr/local/share and /usr/share), then among the boards built into\n"
    "the program; the first found is used. 'show' prints a board's file as it is,\n"
    "a template for a board of one's own.\n"
    "\n"
    "  -h, --help          display this help and exit\n"
    "\n"
    "Exit status: 0; 2 for a usage error or a board that is not found or cannot\n"
    "be read.\n";

struct BoardsArguments {
  std::string action;
  std::string board;
  // The options are kept beside the texts because their count tells a word that was not given from
  // one given as an empty text.
  CLI::Option* action_option = nullptr;
  CLI::Option* board_option = nullptr;
};

CommandResult answered(std::string out) {
  CommandResult result;
  result.run_dialogue = false;
  result.out = std::move(out);
  return result;
}

CommandResult run_boards(const BoardsArguments& args) {
  const std::vector<std::filesystem::path> folders = board_folders(board_environment());
  // Without ACTION the list is the whole answer, so the checks on "show" and BOARD below do not
  // apply.
  if (args.action_option->count() == 0)
    return answered(board_list_text(list_board_sources(folders)));
  // Everything after this line acts as "show", so it depends on refuse_choice not returning for
  // another word.
  if (args.action != "show") refuse_choice("boards", "ACTION", args.action, "show");
  require_given("boards", args.board_option, "BOARD");
  const std::optional<BoardSource> source = find_board_source(args.board, folders);
  if (!source) {
    throw UsageError(
        usage_message("boards", "no board '" + args.board + "' is found (varn boards lists them)"));
  }
  // A board that was found but carries an error is reported as "varn: WHERE: ERROR", without the
  // hint to --help that usage_message would add.
  if (!source->error.empty())
    throw UsageError(std::string(program_name) + ": " + source->where + ": " + source->error +
                     "\n");
  return answered(source->text);
}

}  // namespace

Subcommand add_boards_command(CLI::App& parser) {
  // The parser keeps references to these fields and writes them during parsing, after this
  // function has returned. The run's lambda shares ownership, so the returned Subcommand must be
  // kept until parsing is done.
  auto args = std::make_shared<BoardsArguments>();
  // CLI11 fills operands in the order they are added, so ACTION has to come before BOARD.
  args->action_option = parser.add_option("ACTION", args->action);
  args->board_option = parser.add_option("BOARD", args->board);
  return Subcommand{boards_help, [args](CommandStreams& /*streams*/) { return run_boards(*args); }};
}

}  // namespace varn
