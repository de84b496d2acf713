#pragma once
// The two 16-bit numbers of a failure report: which of the calculator's source files
// made the failing call, and the line of that call. Shown as "UUUU:LLLL" in upper-case
// hexadecimal, so a report read off a screen leads straight to the line.

#include <cstdint>
#include <string>

#include "console/run_failure.hpp"

namespace varn {

struct FailureLocation {
  std::uint16_t unit = 0;  // 0 for a call from outside the calculator's own files
  std::uint16_t line = 0;
};

[[nodiscard]] FailureLocation failure_location(const CallSite& where);
[[nodiscard]] std::string format_failure_location(FailureLocation location);

}  // namespace varn
