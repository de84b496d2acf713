/*
 * Gathers output in one string, with a column count that serves only the line-fit test.
 */
#include "console/screen/redirected_output.hpp"

#include <cstddef>

#include "console/line_fit.hpp"

namespace varn {

void RedirectedOutput::write_item(std::string_view text) {
  if (item_starts_new_line(static_cast<std::size_t>(column_ - 1), text.size(), columns)) end_line();
  write_text(text);
}

// Each byte counts as one column; a line end inside text would not reset the count.
void RedirectedOutput::write_text(std::string_view text) {
  bytes_ += text;
  column_ += static_cast<long>(text.size());
}

void RedirectedOutput::end_line() {
  bytes_ += "\r\n";
  column_ = 1;
}

}  // namespace varn
