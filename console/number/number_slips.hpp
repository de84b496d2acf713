#pragma once
// Slips of typing that the entry syntax takes without a word, for the subcommands to
// name when the number they give makes no sense. The dialogue's syntax stays as it is:
// it reads blanks inside a number as nothing, so "154 280" is 154280.

#include <string_view>

namespace varn {

// A blank (or several) between two digits of the text: "154 280", "1 5 5.05"; not
// around the number (" 146.52 ") nor next to its point ("146. 52").
[[nodiscard]] bool has_blank_between_digits(std::string_view text);

}  // namespace varn
