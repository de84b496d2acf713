#pragma once
// The one text form of every number the program writes: a sign character (blank or
// minus), at most 16 significant digits, no zero before the point, exponent form
// with the letter D only beyond 16 places. No blank behind: writers add it.

#include <string>

namespace varn {

[[nodiscard]] std::string format_number(double value);

}  // namespace varn
