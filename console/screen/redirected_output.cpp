#include "console/screen/redirected_output.hpp"

namespace varn {

void RedirectedOutput::write_item(std::string_view text) {
  const auto length = static_cast<long>(text.size());
  if (column_ - 1 + length > columns && column_ > 1) end_line();
  write_text(text);
}

void RedirectedOutput::write_text(std::string_view text) {
  bytes_ += text;
  column_ += static_cast<long>(text.size());
}

void RedirectedOutput::end_line() {
  bytes_ += "\r\n";
  column_ = 1;
}

}  // namespace varn
