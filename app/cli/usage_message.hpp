#pragma once
// The GNU form of a usage error: "varn: chart: TX: '146,5' is not a number", then the
// line that points to the help of the command that was used.

#include <string>
#include <string_view>

#include "console/program_name.hpp"

namespace varn {

inline constexpr int usage_error_status = 2;

// `command` is the subcommand's name, or empty for the program itself.
[[nodiscard]] std::string usage_message(std::string_view command, std::string_view what);

}  // namespace varn
