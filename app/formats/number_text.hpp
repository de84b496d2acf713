#pragma once
// A number as the dialogue's number format writes it, without the sign blank in
// front: "450.0125", "10.69999980926514", "-5", "1D+16".

#include <cstdint>
#include <string>

namespace varn {

[[nodiscard]] std::string number_text(double value);
// The same text at the end of `out`. It is printable ASCII without blanks, commas or
// quotes: never quoted in CSV nor escaped in JSON.
void append_number_text(std::string& out, double value);
// A whole number's digits (std::to_string's) at the end of `out`.
void append_integer(std::string& out, std::int64_t value);

}  // namespace varn
