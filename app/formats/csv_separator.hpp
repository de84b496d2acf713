#pragma once
// The separator of a CSV file, read from its header row as a spreadsheet would have
// written it: a comma, a semicolon (where the decimal point is a comma, as European
// spreadsheets save) or a tab ("text, tab separated"). The one of them that the row
// holds most often outside quotes; a comma when it holds none, or as many of another.
// Example: "Location;Name;Frequency" gives ';', "\"a;b\",c" gives ','.

#include <string_view>

namespace varn {

[[nodiscard]] char header_separator(std::string_view header_line);

}  // namespace varn
