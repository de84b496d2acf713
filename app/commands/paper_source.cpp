/*
 * Gathers from the environment, the clock and the disk what heads a printed plan, and settles the
 * paper size. Sources are tried in order, and an unusable one gives way to the next or to a
 * default; an unknown --paper or a terminal as output ends in a usage error instead. plan_heading
 * takes its date from paper_date; the other calls stand alone.
 */
#include "app/commands/paper_source.hpp"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/cli/argument_values.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"

namespace varn {

namespace {

constexpr const char* papersize_file = "/etc/papersize";

// The first word of the file that is not a comment, as libpaper reads it.
std::string papersize_in_file(const char* path) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::size_t end = line.find_first_of(" \t\r", start);
    // For "  a4 x" start is 2 and end is 4, which gives "a4". With no blank after the word end is
    // npos, and substr stops at the end of the line.
    return line.substr(start, end - start);
  }
  return "";
}

}  // namespace

PaperSize chosen_paper(std::string_view command, const std::string* option) {
  if (option != nullptr) {
    if (const auto paper = paper_named(*option)) return *paper;
    refuse_choice(command, "--paper", *option, "a4 or letter");
  }
  const char* variable = std::getenv("PAPERSIZE");
  // An empty PAPERSIZE counts as unset. An unknown one, such as "a3", gives A4 without the file
  // being read.
  const std::string name = variable != nullptr && *variable != '\0'
                               ? std::string(variable)
                               : papersize_in_file(papersize_file);
  return paper_named(name).value_or(a4_paper);
}

void refuse_pdf_to_terminal(std::string_view command) {
  if (isatty(STDOUT_FILENO) == 1) {
    throw UsageError(usage_message(
        command, "a PDF is not written to a terminal: name a file with -o, or use a pipe"));
  }
}

std::string paper_date() {
  if (const char* epoch = std::getenv(std::string(date_variable).c_str()); epoch != nullptr) {
    const std::string_view text = epoch;
    long long seconds = 0;
    // from_chars stops at the first character it cannot use, so the end is checked too: "12x"
    // reads as 12 but is turned down.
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
  // When canonical fails, the path is still made absolute, but its links stay unresolved.
  if (error) where = std::filesystem::absolute(typed, error).lexically_normal();
  heading.source = typed.filename().string();
  // A path that ends in a slash has an empty file name.
  if (heading.source.empty()) heading.source = std::string(path);
  heading.source_path = where.string();
  return heading;
}

}  // namespace varn
