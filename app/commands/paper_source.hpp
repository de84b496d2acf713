#pragma once
// The edge that heads the paper: the file a plan came from, found on the disk, and
// today's date from the clock, or from SOURCE_DATE_EPOCH when that is set (a count of
// seconds since 1970, as reproducible builds set it; the date is then given in UTC,
// as they ask). Tests set it to fix the date.

#include <string>
#include <string_view>

#include "app/formats/paper_heading.hpp"

namespace varn {

inline constexpr std::string_view date_variable = "SOURCE_DATE_EPOCH";

// The date the paper is made, ISO 8601.
[[nodiscard]] std::string paper_date();

// The heading of a plan read from `path` as typed ("-": standard input): the file's
// own name and where it is, and the date.
[[nodiscard]] PaperHeading plan_heading(std::string_view path);

}  // namespace varn
