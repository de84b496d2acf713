/*
 * Finds the text of a board and turns it into a checked Board. board_folders derives the search
 * order, find_board_source and list_board_sources go through those folders and then the embedded
 * files, and load_board parses a source they return. A failed read is kept as an error inside the
 * BoardSource, so load_board can report it with its place. by_name travels along to tell
 * load_board whether the board's own name has to match.
 */
#include "app/formats/board_catalogue.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/formats/board_file.hpp"
#include "builtin_boards.hpp"  // made from boards/*.json by the build

namespace varn {
namespace {

namespace fs = std::filesystem;

// A board file is a few kilobytes; anything beyond this is not one.
constexpr std::uintmax_t largest_board_file = 1 << 20;
constexpr std::string_view board_suffix = ".json";

fs::path boards_below(const fs::path& folder) { return folder / "varn" / "boards"; }

// The file's bytes, or the reason it cannot be read.
BoardSource read_source(std::string name, const fs::path& path, bool by_name) {
  BoardSource out;
  out.name = std::move(name);
  out.where = path.string();
  out.by_name = by_name;
  std::error_code failed;
  const std::uintmax_t size = fs::file_size(path, failed);
  if (!failed && size > largest_board_file) {
    out.error = "larger than 1 MiB: not a board file";
    return out;
  }
  // Opening a stream need not set errno, so it is cleared first: an older value would otherwise be
  // given as the reason. ENOENT stands in while it is still 0.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = std::strerror(errno != 0 ? errno : ENOENT);
    return out;
  }
  out.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) out.error = std::strerror(errno != 0 ? errno : EIO);
  return out;
}

std::optional<BoardSource> built_in(std::string_view name) {
  for (const builtin::EmbeddedFile& file : builtin::embedded_files) {
    // Compares "default.json" as "default". The suffix is taken off by its length alone, so an
    // embedded name has to end in it.
    if (file.name.substr(0, file.name.size() - board_suffix.size()) != name) continue;
    BoardSource out;
    out.name = std::string(name);
    out.where = std::string(built_in_place);
    out.by_name = true;
    out.text = std::string(file.bytes);
    return out;
  }
  return std::nullopt;
}

bool is_board_file(const fs::directory_entry& entry) {
  std::error_code failed;
  return entry.path().extension() == board_suffix && entry.is_regular_file(failed);
}

}  // namespace

std::vector<fs::path> board_folders(const BoardEnvironment& environment) {
  std::vector<fs::path> out;
  // HOME counts only when XDG_CONFIG_HOME is empty; a relative XDG_CONFIG_HOME leaves the user's
  // folder out.
  const fs::path config = !environment.xdg_config_home.empty()
                              ? fs::path(environment.xdg_config_home)
                          : !environment.home.empty() ? fs::path(environment.home) / ".config"
                                                      : fs::path();
  if (config.is_absolute()) out.push_back(boards_below(config));
  const std::string data =
      environment.xdg_data_dirs.empty() ? "/usr/local/share:/usr/share" : environment.xdg_data_dirs;
  // For "/a:/b" start goes 0, 3, 6 and the loop ends beyond size 5. An empty entry, as from a
  // doubled colon, is not absolute and drops out.
  for (std::size_t start = 0; start <= data.size();) {
    std::size_t end = data.find(':', start);
    if (end == std::string::npos) end = data.size();
    const fs::path folder = data.substr(start, end - start);
    if (folder.is_absolute()) out.push_back(boards_below(folder));
    start = end + 1;
  }
  return out;
}

bool is_board_path(std::string_view argument) {
  return argument.find('/') != std::string_view::npos || argument.ends_with(board_suffix);
}

std::optional<BoardSource> find_board_source(std::string_view argument,
                                             const std::vector<fs::path>& folders) {
  if (is_board_path(argument)) return read_source(std::string(argument), fs::path(argument), false);
  for (const fs::path& folder : folders) {
    const fs::path path = folder / (std::string(argument) + std::string(board_suffix));
    std::error_code failed;
    // The first file that exists ends the search even if it cannot be read: its error is returned,
    // not a board from a later folder.
    if (fs::exists(path, failed)) return read_source(std::string(argument), path, true);
  }
  return built_in(argument);
}

std::vector<ListedBoard> list_board_sources(const std::vector<fs::path>& folders) {
  std::vector<ListedBoard> out;
  const auto add = [&out](BoardSource source) {
    // Has to run before source is moved from. Hidden boards stay in the list, marked, and an entry
    // with an error hides later ones too.
    const bool hidden = std::any_of(out.begin(), out.end(), [&](const ListedBoard& listed) {
      return listed.source.name == source.name;
    });
    out.push_back({std::move(source), hidden});
  };
  for (const fs::path& folder : folders) {
    std::error_code failed;
    std::vector<fs::path> files;
    // A folder that cannot be opened adds nothing; an error midway ends the walk but keeps the
    // files found so far.
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
      if (is_board_file(*it)) files.push_back(it->path());
    }
    // Directory order is unspecified, so the list could vary without this.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) add(read_source(path.stem().string(), path, true));
  }
  for (const builtin::EmbeddedFile& file : builtin::embedded_files) {
    const std::string_view name = file.name.substr(0, file.name.size() - board_suffix.size());
    if (std::optional<BoardSource> source = built_in(name)) add(std::move(*source));
  }
  return out;
}

LoadedBoard load_board(const BoardSource& source) {
  LoadedBoard out;
  if (!source.error.empty()) {
    out.error = source.where + ": " + source.error;
    return out;
  }
  BoardFileReading reading = read_board_file(source.text);
  if (!reading.board) {
    out.error = source.where + ": " + reading.error;
    return out;
  }
  // For a path, source.name is the path itself, so only a board found by name is compared:
  // home.json has to hold the board "home".
  if (source.by_name && reading.board->name != source.name) {
    out.error = source.where + ": board: '" + reading.board->name +
                "' is not the name the file is found by, '" + source.name + "'";
    return out;
  }
  out.board = std::move(reading.board);
  return out;
}

}  // namespace varn
