#pragma once
// A number as the dialogue's number format writes it, without the sign blank in
// front: "450.0125", "10.69999980926514", "-5", "1D+16".

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/formats/kept_slots.hpp"
#include "calc/links/exact_decimal.hpp"

namespace varn {

[[nodiscard]] std::string number_text(double value);
// The same text at the end of `out`. It is printable ASCII without blanks, commas or
// quotes: never quoted in CSV nor escaped in JSON.
void append_number_text(std::string& out, double value);

// Where a decimal's text stands in a text being written, so that a later place that
// shows the same decimal copies it rather than writing it anew: a side's achieved
// frequency is nearly always its asked one.
struct WrittenDecimal {
  const ExactDecimal* decimal = nullptr;  // whose text it is; none: no decimal's
  std::size_t at = 0;
  std::size_t size = 0;
};
// append_number_text, and where its text stands; it is `decimal`'s text when the value
// has few decimals and no zero before its point, and `decimal` is its shortest decimal.
[[nodiscard]] WrittenDecimal append_number_text_of(std::string& out, double value,
                                                   const ExactDecimal& decimal);
// Whether two values are the same double, whose texts are then the same (0 and -0
// apart, though both are "0").
[[nodiscard]] inline bool same_number(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
// The text `written` shows once more at the end of `out`, still its decimal's: the same
// number's text copied (a simplex channel's two frequencies), not written anew.
inline WrittenDecimal append_written(std::string& out, const WrittenDecimal& written) {
  const std::size_t at = out.size();
  out.append(out, written.at, written.size);
  return {written.decimal, at, written.size};
}
// The decimal's text at the end of `out`: a copy of `written` where that is the same
// decimal's text, else written.
inline void append_decimal(std::string& out, const ExactDecimal& decimal,
                           const WrittenDecimal& written) {
  if (written.decimal != nullptr && *written.decimal == decimal) {
    out.append(out, written.at, written.size);
  } else {
    decimal.append_to(out);
  }
}

// The texts of the numbers met last, for numbers that a plan's rows repeat (IFs and
// steps): a text takes a decimal and a check of its digits to make.
class NumberTexts {
 public:
  // append_number_text(out, value), from the kept text when there is one.
  void append(std::string& out, double value);

 private:
  struct Kept {
    std::uint64_t bits = 0;  // the value's, so that 0 and -0 stay apart
    std::string text;
  };
  static constexpr std::size_t kept_numbers = 4;
  std::array<Kept, kept_numbers> kept_{};
  KeptSlots<kept_numbers> slots_;
};

// A whole number's digits (std::to_string's) at the end of `out`.
void append_integer(std::string& out, std::int64_t value);

}  // namespace varn
