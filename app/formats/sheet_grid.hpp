#pragma once
// The grid the text sheets share, the plan's and the bench's: a column per link, two
// characters wide, each field's links in board order and two blanks between the
// fields, so that a technician reads a line as the row of links on the board; a side
// with more links than a line holds goes on over further lines (link_grid.hpp), each
// line's heading over it.
//   N                    A
//   9 8 7 6 5 4 3 2 1 0  5 4 3 2 1 0
//   X . . . X X . . X .  X . . . . X

#include <string>
#include <string_view>
#include <vector>

#include "app/formats/link_grid.hpp"
#include "calc/links/side_links.hpp"

namespace varn {

// The rows over the grid's line `line`, each at most the line's width (not filled up).
[[nodiscard]] std::vector<std::string> grid_heading(const LinkGrid& grid, std::size_t line);
// X where the line's link is open, . where it stays closed.
[[nodiscard]] std::string grid_marks(const SideLinks& links, const GridLine& line);
// The same marks at the end of `out`.
void append_grid_marks(std::string& out, const SideLinks& links, const GridLine& line);
// The same over the line's width of blanks at `to`.
void set_grid_marks(char* to, const SideLinks& links, const GridLine& line);
// A letter per link: O where it is to be opened, C where closed again, else blank.
[[nodiscard]] std::string change_letters(const SideLinks& links,
                                         const std::vector<std::string_view>& to_open,
                                         const std::vector<std::string_view>& to_close);
// The letters of the line's links in its columns.
[[nodiscard]] std::string grid_changes(std::string_view letters, const GridLine& line);

// A page's first line: the title at the left, the date and the page at the right.
[[nodiscard]] std::string page_title_line(std::string_view title, std::string_view date,
                                          std::size_t page, std::size_t width);
// The same line up to the page's number, for every page whose number has so many
// digits: the line is this and the number.
[[nodiscard]] std::string page_title_head(std::string_view title, std::string_view date,
                                          std::size_t page_digits, std::size_t width);

}  // namespace varn
