#include "console/number/number_slips.hpp"

namespace varn {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool has_blank_between_digits(std::string_view text) {
  bool after_digit = false;  // the last character that is no blank was a digit
  bool blank_since = false;
  for (const char c : text) {
    if (c == ' ') {
      blank_since = after_digit;
      continue;
    }
    if (is_digit(c) && blank_since) return true;
    after_digit = is_digit(c);
    blank_since = false;
  }
  return false;
}

}  // namespace varn
