#pragma once
// The program's name, as every message, usage line and printed job title writes it.

#include <string_view>

namespace varn {

inline constexpr std::string_view program_name = "varn";

}  // namespace varn
