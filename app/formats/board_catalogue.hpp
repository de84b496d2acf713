#pragma once
// Where boards come from. A --board argument with a "/" or ending in ".json" is the path
// of a board file; any other is a name: NAME.json looked up in the user's folder
// ($XDG_CONFIG_HOME/varn/boards, by default ~/.config/varn/boards), then in each data
// folder ($XDG_DATA_DIRS/varn/boards, by default /usr/local/share/varn/boards and
// /usr/share/varn/boards), then among the boards built into the program (`default`).
// The first one found is the one used, so a board of the user's own hides an installed
// one of the same name. A board found by its name gives that name as its "board".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/board/board.hpp"

namespace varn {

// The environment's values, each empty when unset.
struct BoardEnvironment {
  std::string xdg_config_home;
  std::string home;
  std::string xdg_data_dirs;
};

// The folders a name is looked up in, in order; relative entries are ignored, as the
// XDG base directories ask.
[[nodiscard]] std::vector<std::filesystem::path> board_folders(const BoardEnvironment& environment);

inline constexpr std::string_view built_in_place = "built in";

struct BoardSource {
  std::string name;   // the name it is found by (for a path: the path)
  std::string where;  // its path, or "built in"
  bool by_name = false;
  std::string text;   // the file as it is
  std::string error;  // not empty: it could not be read, in the system's words
};

[[nodiscard]] bool is_board_path(std::string_view argument);

// The board file the argument names, or none when it is a name that no folder has and
// no board is built in under (a path is always "found", perhaps with an error).
[[nodiscard]] std::optional<BoardSource> find_board_source(
    std::string_view argument, const std::vector<std::filesystem::path>& folders);

// Every board the search would find, in its order: each folder's NAME.json by name,
// then the built-in boards; a name found before hides the same name later.
struct ListedBoard {
  BoardSource source;
  bool hidden = false;
};
[[nodiscard]] std::vector<ListedBoard> list_board_sources(
    const std::vector<std::filesystem::path>& folders);

struct LoadedBoard {
  std::optional<Board> board;
  std::string error;  // when there is none: "WHERE: PLACE: what is wrong"
};

[[nodiscard]] LoadedBoard load_board(const BoardSource& source);

}  // namespace varn
