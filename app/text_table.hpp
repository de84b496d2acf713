#pragma once
// Rows of cells in columns, each as wide as its widest cell, two blanks between
// columns and none at the end of a line: the human tables of the subcommands.

#include <string>
#include <vector>

namespace varn {

using TextRow = std::vector<std::string>;

[[nodiscard]] std::string text_table(const std::vector<TextRow>& rows);

}  // namespace varn
