#include "app/commands/paper_source.hpp"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace varn {

std::string paper_date() {
  if (const char* epoch = std::getenv(std::string(date_variable).c_str()); epoch != nullptr) {
    const std::string_view text = epoch;
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // A value that is no count of seconds is left alone: the clock then tells.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
      return iso_date(static_cast<std::time_t>(seconds), true);
    }
  }
  return iso_date(std::time(nullptr), false);
}

PaperHeading plan_heading(std::string_view path) {
  PaperHeading heading;
  heading.date = paper_date();
  if (path == "-") {
    heading.source = "standard input";
    return heading;
  }
  const std::filesystem::path typed{std::string(path)};
  std::error_code error;
  // Absolute, its links resolved: the path as typed ("../radio.csv") says little on paper.
  std::filesystem::path where = std::filesystem::canonical(typed, error);
  if (error) where = std::filesystem::absolute(typed, error).lexically_normal();
  heading.source = typed.filename().string();
  if (heading.source.empty()) heading.source = std::string(path);
  heading.source_path = where.string();
  return heading;
}

}  // namespace varn
