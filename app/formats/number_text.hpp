#pragma once
// A number as the dialogue's number format writes it, without the sign blank in
// front: "450.0125", "10.69999980926514", "-5", "1D+16".

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/formats/kept_slots.hpp"

namespace varn {

[[nodiscard]] std::string number_text(double value);
// The same text at the end of `out`. It is printable ASCII without blanks, commas or
// quotes: never quoted in CSV nor escaped in JSON.
void append_number_text(std::string& out, double value);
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
