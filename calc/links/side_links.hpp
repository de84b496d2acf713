#pragma once
// One side's programming links as a board has them, the one record every writer takes
// its link columns from: the N field's digits and then the A field's, most significant
// first, each with its link's name and whether that link is open. A link is open
// where its digit equals the board's open digit ("1" for the dialogue's links, "0" on
// boards where a link present stands for 1).
// Example: the dialogue's N 562, A 33 are N9..N0 1000110010 and A5..A0 100001; the
// links are N9 (digit 1, open), N8 (0, closed), ... A0 (1, open).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/links/bit_string.hpp"
#include "calc/links/link_name_list.hpp"

namespace varn {

// One field of a side: its digits as the board shows them and a name for each digit.
struct LinkField {
  BitString digits;
  std::span<const std::string> names;  // as many as digits; owned by the board
};

// One link of a side, as the writers show it.
struct SideLink {
  std::string_view name;
  char digit = '0';
  bool open = false;
};

class SideLinks {
 public:
  SideLinks() = default;
  // `a` without digits: a counter without an A field.
  SideLinks(LinkField n, LinkField a, char open_digit);
  // The dialogue's links: N9..N0 and A5..A0, open where the digit is 1.
  [[nodiscard]] static SideLinks of_dialogue(const BitString& n_bits, const BitString& a_bits);
  // The same in place, every member set anew: every side of a plan's channels is made so.
  void set_dialogue(const BitString& n_bits, const BitString& a_bits);

  [[nodiscard]] const LinkField& n() const { return n_; }
  [[nodiscard]] const LinkField& a() const { return a_; }
  [[nodiscard]] bool has_a() const { return a_.digits.size() > 0; }
  [[nodiscard]] char open_digit() const { return open_digit_; }

  // Every link, the N field's first.
  [[nodiscard]] std::size_t size() const { return n_.digits.size() + a_.digits.size(); }
  [[nodiscard]] SideLink operator[](std::size_t index) const;

  // The names of the open links, in order: {"N9", "N5", ..., "A0"}.
  [[nodiscard]] LinkNameList open_names() const;

 private:
  LinkField n_;
  LinkField a_;
  char open_digit_ = '1';
};

// A field's column heading from its first and last link: "N9..N0", "A5..A0".
[[nodiscard]] std::string field_heading(const LinkField& field);

// The names of the dialogue's links: N9 to N0, A5 to A0.
[[nodiscard]] std::span<const std::string> dialogue_n_names();
[[nodiscard]] std::span<const std::string> dialogue_a_names();

}  // namespace varn
