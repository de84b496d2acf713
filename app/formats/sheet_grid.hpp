#pragma once
// The grid the text sheets share, the plan's and the bench's: a column per link, two
// characters wide, each field's links in board order and two blanks between the
// fields, so that a technician reads a line as the row of links on the board.
//   N                    A
//   9 8 7 6 5 4 3 2 1 0  5 4 3 2 1 0
//   X . . . X X . . X .  X . . . . X

#include <string>
#include <string_view>
#include <vector>

#include "calc/links/side_links.hpp"

namespace varn {

// The width of a side's grid in columns.
[[nodiscard]] std::size_t grid_width(const SideLinks& links);
// The fields' titles ("N", "A") over their first link, the grid wide.
[[nodiscard]] std::string grid_titles(const SideLinks& links);
// Each link's digit ("9" of N9) over its mark.
[[nodiscard]] std::string grid_digits(const SideLinks& links);
// X where the link is open, . where it stays closed.
[[nodiscard]] std::string grid_marks(const SideLinks& links);
// A letter per link: O where it is to be opened, C where closed again, else blank.
[[nodiscard]] std::string change_letters(const SideLinks& links,
                                         const std::vector<std::string_view>& to_open,
                                         const std::vector<std::string_view>& to_close);
// The same letters in the grid's columns.
[[nodiscard]] std::string grid_changes(const SideLinks& links,
                                       const std::vector<std::string_view>& to_open,
                                       const std::vector<std::string_view>& to_close);

// A page's first line: the title at the left, the date and the page at the right.
[[nodiscard]] std::string page_title_line(std::string_view title, std::string_view date,
                                          std::size_t page, std::size_t width);

}  // namespace varn
