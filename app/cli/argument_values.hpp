#pragma once
// Values on the command line read as the dialogue reads its entries: a number in the
// dialogue's own syntax, a list of links as the chart names them, a format name.
// Anything else is a UsageError that names the argument.

#include <string>
#include <string_view>

#include "calc/links/link_names.hpp"

namespace varn {

enum class OutputFormat { Text, Csv, Json, Sheet, Pdf };

// `command` names the subcommand for the message; `what` the argument ("TX", "--if").
[[nodiscard]] double read_number_argument(std::string_view command, std::string_view what,
                                          const std::string& text);
[[nodiscard]] LinkDigits read_links_argument(std::string_view command, std::string_view what,
                                             const std::string& text);
// `sheets`: the subcommand also gives the bench sheet, as text and as PDF.
[[nodiscard]] OutputFormat read_output_format(std::string_view command, const std::string& text,
                                              bool sheets = false);

// A value outside a list of names, in the words of GNU programs.
[[noreturn]] void refuse_choice(std::string_view command, std::string_view option,
                                const std::string& text, std::string_view choices);

}  // namespace varn
