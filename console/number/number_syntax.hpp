#pragma once
// The syntax of one typed entry: exactly one number, decimal or based (&H, &O, &),
// with blanks around it and an optional type character (# ! % &) after it.
// Examples: " 1 4 6.5 " gives 146.5, "&HFFFF" gives -1, "" and "-" give +0, "146,5"
// is rejected without a message, "40000%" with "Type mismatch", "1E309" with
// "Overflow". Any text of any length and bytes is safe; nothing is allocated.

#include <string_view>

namespace varn {

struct ParsedEntry {
  bool accepted = false;
  double value = 0;          // when accepted
  std::string_view message;  // when rejected: "", "Overflow" or "Type mismatch"
};

[[nodiscard]] ParsedEntry parse_entry(std::string_view text);
// The same reading without the one-loop shortcut for a plain decimal ("-146.52"), for
// the test that holds the two to the same results.
[[nodiscard]] ParsedEntry parse_entry_without_shortcut(std::string_view text);

}  // namespace varn
