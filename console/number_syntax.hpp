#pragma once
// The syntax of one typed entry: exactly one number, decimal or based (&H, &O, &),
// with blanks around it and an optional type character after it.

#include <string_view>

namespace varn {

struct ParsedEntry {
  bool accepted = false;
  double value = 0;          // when accepted
  std::string_view message;  // when rejected: "", "Overflow" or "Type mismatch"
};

[[nodiscard]] ParsedEntry parse_entry(std::string_view text);

}  // namespace varn
