#include "app/formats/number_text.hpp"

#include "console/number/number_format.hpp"

namespace varn {

std::string number_text(double value) {
  std::string text = format_number(value);
  if (text.starts_with(' ')) text.erase(0, 1);
  return text;
}

}  // namespace varn
