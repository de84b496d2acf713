#pragma once
// The edge that heads the paper: the file a plan came from, found on the disk, and
// today's date from the clock, or from SOURCE_DATE_EPOCH when that is set (a count of
// seconds since 1970, as reproducible builds set it; the date is then given in UTC,
// as they ask). Tests set it to fix the date. And the size of paper the machine uses.

#include <string>
#include <string_view>

#include "app/formats/paper_heading.hpp"
#include "app/paper/pdf_sheet.hpp"

namespace varn {

inline constexpr std::string_view date_variable = "SOURCE_DATE_EPOCH";

// The date the paper is made, ISO 8601.
[[nodiscard]] std::string paper_date();

// The heading of a plan read from `path` as typed ("-": standard input): the file's
// own name and where it is, and the date.
[[nodiscard]] PaperHeading plan_heading(std::string_view path);

// The paper of --paper when it was given (a usage error unless "a4" or "letter"), else
// the environment's: PAPERSIZE, then the first word of libpaper's /etc/papersize (read,
// never written), else A4. A size the environment names that is neither is taken
// as A4.
[[nodiscard]] PaperSize chosen_paper(std::string_view command, const std::string* option);

// A PDF is no text for a terminal: a usage error when standard output is one and no
// file was named.
void refuse_pdf_to_terminal(std::string_view command);

}  // namespace varn
