#pragma once
// The line-fit rule, which the screen, a redirected output and the printer share: an
// item (a text, or a number with its trailing blank) that does not fit in the rest of
// the line starts a new line first, unless the line is still empty. A longer item
// than a whole line is then written across the line end.

#include <cstddef>

namespace varn {

// used: the columns of the line already written; width: the columns of a line.
[[nodiscard]] constexpr bool item_starts_new_line(std::size_t used, std::size_t item_length,
                                                  std::size_t width) {
  return used > 0 && used + item_length > width;
}

}  // namespace varn
