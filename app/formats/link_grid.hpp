#pragma once
// Where each link of a side stands on the sheets (the text sheets' grid of X and ., the
// PDF's pads) and what stands over it, worked out once from the board's link names.
//
// A line holds at most 16 links: a column every two, two blanks between the fields, 32
// columns in all. A side with more goes on as few further lines as will hold it,
// broken between the fields where it can, else between the groups of a field (links
// whose names differ only in their ending: M8 M4 M2 M1 | C8 C4 C2 C1), else inside a
// group, and then as evenly as it can.
//
// The heading over a line names its links in one of two ways:
//   titled   each group's stem over its first link, each link's ending under it, a
//            character a row, aligned at the foot as numbers are. For boards whose
//            names are a stem and an ending of at most 3 characters (the digits at the
//            end of a name, else its last character) and whose stems fit over their
//            groups: the dialogue's links, a BCD board's, S14 ... S1:
//              N                    A             M       C       X       U
//              9 8 7 6 5 4 3 2 1 0  5 4 3 2 1 0   8 4 2 1 8 4 2 1 8 4 2 1 8 4 2 1
//
//              S
//              1 1 1 1 1
//              4 3 2 1 0 9 8 7 6 5 4 3 2 1
//   written  every other board: each name downwards from the top, a character a row,
//            at most 8 rows (a longer name keeps 7 characters and ends in "~"):
//              L M P
//              O U T
//              C T T
//              K E

#include <cstddef>
#include <string>
#include <vector>

#include "calc/links/side_links.hpp"

namespace varn {

// One line of a side's links on a sheet.
struct GridLine {
  std::size_t first = 0;   // the side's index of the line's first link
  std::size_t count = 0;   // the links on the line
  std::size_t a_from = 0;  // the line's index of the first A link when N links precede it
                           // on the line, else 0 (no gap)

  // The column of the line's link `k`, from the line's first: 0, 2, 4, ... and one more
  // from the A field on.
  [[nodiscard]] std::size_t column(std::size_t k) const {
    return 2 * k + (a_from > 0 && k >= a_from ? 1 : 0);
  }
  [[nodiscard]] std::size_t width() const { return count == 0 ? 0 : column(count - 1) + 1; }
};

// A text over a link: a group's stem, which starts over the link's column, or one
// character of a name, which stands in it.
struct GridLabel {
  std::size_t link = 0;  // the line's index of the link
  std::string text;
};

struct GridHeadingRow {
  bool titles = false;  // stems, each from its link's column on; else characters
  std::vector<GridLabel> labels;
};

class LinkGrid {
 public:
  static constexpr std::size_t max_links = 16;   // on a line
  static constexpr std::size_t max_width = 32;   // 16 links and the gap between the fields
  static constexpr std::size_t max_ending = 3;   // characters of a titled name's ending
  static constexpr std::size_t max_written = 8;  // characters of a written name

  explicit LinkGrid(const SideLinks& links);

  // Whether `links` has the same names in the same fields, and so this grid.
  [[nodiscard]] bool fits(const SideLinks& links) const;

  [[nodiscard]] const std::vector<GridLine>& lines() const { return lines_; }
  // The rows over each line, from the top; a titled line's first row is its titles.
  [[nodiscard]] const std::vector<std::vector<GridHeadingRow>>& headings() const {
    return headings_;
  }
  // The widest line's columns.
  [[nodiscard]] std::size_t width() const { return width_; }
  // The rows over all the lines together.
  [[nodiscard]] std::size_t heading_rows() const;

 private:
  std::vector<std::string> n_names_;
  std::vector<std::string> a_names_;
  // The dialogue's tables of names when the grid was made of them: they stay for the
  // run, so a side with the same tables fits without a look at every name (every
  // channel off a board asks).
  const std::string* dialogue_n_ = nullptr;
  const std::string* dialogue_a_ = nullptr;
  std::vector<GridLine> lines_;
  std::vector<std::vector<GridHeadingRow>> headings_;
  std::size_t width_ = 0;
};

}  // namespace varn
