#include "app/formats/board_list.hpp"

#include <algorithm>

#include "app/formats/text_cell.hpp"
#include "app/formats/text_table.hpp"

namespace varn {
namespace {

constexpr std::size_t description_indent = 4;

// What the board's file says of itself, or why it cannot be used.
std::string about(const ListedBoard& listed) {
  if (listed.hidden) return "(not used: a board of this name is found before it)";
  const LoadedBoard loaded = load_board(listed.source);
  if (!loaded.board) return "(cannot be used: " + loaded.error + ")";
  return loaded.board->description.empty() ? "(no description)" : loaded.board->description;
}

}  // namespace

std::string board_list_text(const std::vector<ListedBoard>& boards) {
  std::size_t name_width = 0;
  for (const ListedBoard& listed : boards)
    name_width = std::max(name_width, listed.source.name.size());
  std::string out;
  for (const ListedBoard& listed : boards) {
    const std::string line = left_cell(listed.source.name, name_width) + "  " + listed.source.where;
    // A long path goes on lines of its own, under the name.
    out += line.size() <= line_width ? line + "\n"
                                     : listed.source.name + "\n" +
                                           wrapped_text(std::string(description_indent, ' '),
                                                        listed.source.where, description_indent);
    out += wrapped_text(std::string(description_indent, ' '), about(listed), description_indent);
  }
  return out;
}

}  // namespace varn
