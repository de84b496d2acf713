#pragma once
// The syntax of one typed entry: exactly one number, decimal or based (&H, &O, &),
// with blanks around it and an optional type character (# ! % &) after it.
// Examples: " 1 4 6.5 " gives 146.5, "&HFFFF" gives -1, "" and "-" give +0, "146,5"
// is rejected without a message, "40000%" with "Type mismatch", "1E309" with
// "Overflow". Any text of any length and bytes is safe; nothing is allocated.

#include <cstdint>
#include <string_view>

#include "console/number/decimal_conversion.hpp"

namespace varn {

struct ParsedEntry {
  bool accepted = false;
  double value = 0;          // when accepted
  std::string_view message;  // when rejected: "", "Overflow" or "Type mismatch"
};

[[nodiscard]] ParsedEntry parse_entry(std::string_view text);
// The entry of a decimal whose digits a reader has as a number already (a sum of two
// entries), as parse_entry reads their text: the leading digits, the point's place and
// the exponent as decimal_to_double takes them; "Overflow" when the value is beyond the
// double range. No significant digit gives +0, whatever the sign and exponent.
[[nodiscard]] ParsedEntry decimal_entry(bool negative, LeadingDigits digits,
                                        std::int64_t point_position, std::int64_t exponent);
// The same reading without the one-loop shortcut for a plain decimal ("-146.52"), for
// the test that holds the two to the same results.
[[nodiscard]] ParsedEntry parse_entry_without_shortcut(std::string_view text);

}  // namespace varn
