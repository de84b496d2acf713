/*
 * Measures every column over all rows first, since padding a cell needs the final width, then
 * builds the lines.
 */
#include "app/text_table.hpp"

#include <algorithm>
#include <cstddef>

namespace varn {

std::string text_table(const std::vector<TextRow>& rows) {
  std::vector<std::size_t> widths;
  for (const TextRow& row : rows) {
    // Rows may differ in length; a longer one adds columns from width 0.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string out;
  for (const TextRow& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line.append(2, ' ');
      line += row[i];
      // In bytes: "ab" in a column of 5 gets 3 blanks.
      if (i + 1 < row.size()) line.append(widths[i] - row[i].size(), ' ');
    }
    while (line.ends_with(' ')) line.pop_back();
    // An empty row still gives an empty line.
    out += line + "\n";
  }
  return out;
}

}  // namespace varn
