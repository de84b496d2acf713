/*
 * Turns the call site of a failure into a file number and a line, and writes the pair as
 * hexadecimal text. The number is the file's index in a fixed table.
 */
#include "calc/dialogue/failure_location.hpp"

#include <array>
#include <cstdio>
#include <string_view>

namespace varn {

namespace {

// Fixed numbers, never reused: a report from any build names the same file.
constexpr std::array<std::string_view, 7> unit_files{
    "",  // 0: not one of the calculator's files
    "calc/dialogue/run_frame.cpp",
    "calc/dialogue/dialogue.cpp",
    "calc/links/divider_arithmetic.cpp",
    "calc/links/weight_bits.cpp",
    "calc/dialogue/link_chart_screen.cpp",
    "calc/dialogue/link_report.cpp",
};

// Cuts a path down to its last "calc/", so the build directory does not matter:
// "/src/calc/links/weight_bits.cpp" matches entry 4. A path without it is kept whole.
std::string_view project_relative(std::string_view path) {
  const auto at = path.rfind("calc/");
  return at == std::string_view::npos ? path : path.substr(at);
}

}  // namespace

FailureLocation failure_location(const CallSite& where) {
  FailureLocation location;
  const std::string_view file = project_relative(where.file_name());
  // Starting at 1 keeps the empty entry out of the comparison; a file that matches none leaves the
  // unit at 0.
  for (std::size_t unit = 1; unit < unit_files.size(); ++unit) {
    if (file == unit_files[unit]) location.unit = static_cast<std::uint16_t>(unit);
  }
  // A line beyond 16 bits is held at FFFF: 70000 would otherwise wrap to 4464 and name a wrong
  // line.
  location.line = static_cast<std::uint16_t>(where.line() > 0xFFFF ? 0xFFFF : where.line());
  return location;
}

std::string format_failure_location(FailureLocation location) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(location.unit),
                static_cast<unsigned>(location.line));
  return text;
}

}  // namespace varn
