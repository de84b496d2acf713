/*
 * Pairs each digit of a side with its link's name, read by one index that runs through the N field
 * and on into the A field. The names are held only as spans, which for the dialogue point to
 * static arrays. Whether a link is open is worked out at each read from the open digit.
 */
#include "calc/links/side_links.hpp"

#include <array>

namespace varn {

SideLinks::SideLinks(LinkField n, LinkField a, char open_digit)
    : n_(n), a_(a), open_digit_(open_digit) {}

SideLinks SideLinks::of_dialogue(const BitString& n_bits, const BitString& a_bits) {
  SideLinks out;
  out.set_dialogue(n_bits, a_bits);
  return out;
}

void SideLinks::set_dialogue(const BitString& n_bits, const BitString& a_bits) {
  // Looked up once: every side of a plan's channels is set here.
  static const std::span<const std::string> n_names = dialogue_n_names();
  static const std::span<const std::string> a_names = dialogue_a_names();
  n_.digits = n_bits;
  n_.names = n_names;
  a_.digits = a_bits;
  a_.names = a_names;
  // Set again because the record may have held a board whose open digit was 0.
  open_digit_ = '1';
}

SideLink SideLinks::operator[](std::size_t index) const {
  const bool in_n = index < n_.digits.size();
  const LinkField& field = in_n ? n_ : a_;
  // With ten N digits, index 12 is A index 2, the link A3. The index is not checked against size()
  // here.
  const std::size_t at = in_n ? index : index - n_.digits.size();
  const char digit = field.digits[at];
  return SideLink{field.names[at], digit, digit == open_digit_};
}

LinkNameList SideLinks::open_names() const {
  LinkNameList out;
  for (std::size_t i = 0; i < size(); ++i) {
    const SideLink link = (*this)[i];
    if (link.open) out.push_back(link.name);
  }
  return out;
}

std::string field_heading(const LinkField& field) {
  // Handled first, since front() and back() need at least one name.
  if (field.names.empty()) return "";
  if (field.names.size() == 1) return field.names.front();
  return field.names.front() + ".." + field.names.back();
}

std::span<const std::string> dialogue_n_names() {
  static const std::array<std::string, 10> names{"N9", "N8", "N7", "N6", "N5",
                                                 "N4", "N3", "N2", "N1", "N0"};
  return names;
}

std::span<const std::string> dialogue_a_names() {
  static const std::array<std::string, 6> names{"A5", "A4", "A3", "A2", "A1", "A0"};
  return names;
}

}  // namespace varn
