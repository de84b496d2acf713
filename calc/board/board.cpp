/*
 * Checks a board against the rules of its model and picks one of its modes, by condition or by
 * name. The checks run from the board down to its modes, then their fields and sides, and stop at
 * the first broken rule, whose place is built up as a path on the way down. The arithmetic on
 * boards divides by values and dereferences fields that these checks vouch for, so a board should
 * pass first_problem before it is used. Both lookups return pointers into the board's own mode
 * list, which last only as long as that list stays unchanged.
 */
#include "calc/board/board.hpp"

#include <algorithm>

namespace varn {
namespace {

// The messages below spell out this limit and the next one as text, so a change here must be made
// there too.
constexpr int most_bits = 32;
constexpr std::uint32_t largest_modulus = 65536;
// A base beyond a 32-bit count either way would leave no count a field could hold.
constexpr std::int64_t largest_base = std::int64_t{1} << 32;

std::optional<BoardProblem> problem(std::string place, std::string what) {
  return BoardProblem{std::move(place), std::move(what)};
}

// The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as control characters where
// char is signed.
bool bad_name_character(char c) {
  return c == ' ' || c == ',' || c == ':' || c == '\t' || static_cast<unsigned char>(c) < 0x20;
}

// The field's own rules, and its link names against those the mode has named so far.
std::optional<BoardProblem> field_problem(const BoardField& field, const std::string& place,
                                          std::vector<std::string_view>& names) {
  if (field.bits < 1 || field.bits > most_bits)
    return problem(place + ".bits", std::to_string(field.bits) + " is not 1 to 32");
  // 12 bits make three decimal digits; 10 bits would leave a group of two.
  if (field.code == FieldCode::Bcd && field.bits % 4 != 0)
    return problem(place + ".bits",
                   std::to_string(field.bits) + " is not a multiple of 4, as BCD needs");
  if (field.base > largest_base || field.base < -largest_base)
    return problem(place + ".base", std::to_string(field.base) + " is beyond 2^32 either way");
  // The range check above has ruled out a negative number, which would wrap to a huge size here.
  const auto bits = static_cast<std::size_t>(field.bits);
  if (!field.invert.empty()) {
    if (field.invert.size() != bits)
      return problem(place + ".invert", "'" + field.invert + "' has " +
                                            std::to_string(field.invert.size()) + " digits for " +
                                            std::to_string(bits) + " bits");
    if (field.invert.find_first_not_of("01") != std::string::npos)
      return problem(place + ".invert", "'" + field.invert + "' is not digits 0 and 1");
  }
  // An empty list fails as well, since bits is at least 1, so default names have to be filled in
  // before this check.
  if (field.links.size() != bits)
    return problem(place + ".links", std::to_string(field.links.size()) + " names for " +
                                         std::to_string(bits) + " bits");
  for (std::size_t i = 0; i < field.links.size(); ++i) {
    const std::string& name = field.links[i];
    const std::string at = place + ".links[" + std::to_string(i) + "]";
    if (name.empty()) return problem(at, "an empty name");
    if (std::any_of(name.begin(), name.end(), bad_name_character))
      return problem(at, "'" + name + "' holds a blank, a comma or a colon");
    if (std::find(names.begin(), names.end(), name) != names.end())
      return problem(at, "'" + name + "' is named twice");
    // The views point into the board's own strings, which outlive the list.
    names.push_back(name);
  }
  return std::nullopt;
}

std::optional<BoardProblem> side_problem(const SideConversion& side, const std::string& place) {
  // set_side divides by the multiplier and takes the sign of the count for that of the synthesizer
  // frequency, which holds only for a multiplier above 0.
  if (side.multiplier <= ExactDecimal{})
    return problem(place + ".multiplier", side.multiplier.to_string() + " is not above 0");
  return std::nullopt;
}

std::optional<BoardProblem> mode_problem(const Board& board, std::size_t index) {
  const BoardMode& mode = board.modes[index];
  const std::string place = "modes[" + std::to_string(index) + "]";
  if (mode.name.empty()) return problem(place + ".name", "an empty name");
  // Only earlier modes are compared, so of two equal names the later one is reported.
  for (std::size_t j = 0; j < index; ++j) {
    if (board.modes[j].name == mode.name)
      return problem(place + ".name",
                     "'" + mode.name + "' is the name of modes[" + std::to_string(j) + "] too");
  }
  const ModeCondition& when = mode.when;
  // The upper end is exclusive, so equal ends, such as 200 to 200, hold no frequency.
  if (when.tx_from_mhz && when.tx_below_mhz && *when.tx_from_mhz >= *when.tx_below_mhz)
    return problem(place + ".when.tx_mhz", "the range " + when.tx_from_mhz->to_string() + " to " +
                                               when.tx_below_mhz->to_string() + " is empty");
  if (when.step_khz && *when.step_khz <= ExactDecimal{})
    return problem(place + ".when.step_khz", when.step_khz->to_string() + " is not above 0");
  if (mode.reference_khz <= ExactDecimal{})
    return problem(place + ".reference_khz", mode.reference_khz.to_string() + " is not above 0");
  if (mode.modulus == 1 || mode.modulus > largest_modulus)
    return problem(place + ".modulus", std::to_string(mode.modulus) +
                                           " is not 0 (one counter) or 2 to 65536 (P of P/P+1)");
  // One list serves both N and A, so a name shared between the two fields is caught, while another
  // mode may use it again.
  std::vector<std::string_view> names;
  if (auto found = field_problem(mode.n, place + ".n", names)) return found;
  // Together these two checks tie the A field to the modulus; set_side dereferences it whenever
  // the modulus is not 0.
  if (mode.modulus != 0 && !mode.a) return problem(place + ".a", "missing: a modulus needs it");
  if (mode.modulus == 0 && mode.a) return problem(place + ".a", "an A field needs a modulus");
  if (mode.a) {
    if (auto found = field_problem(*mode.a, place + ".a", names)) return found;
  }
  if (auto found = side_problem(mode.transmit, place + ".transmit")) return found;
  if (auto found = side_problem(mode.receive, place + ".receive")) return found;
  if (mode.receive.if_placement == IfPlacement::None && mode.receive.if_mhz)
    return problem(place + ".receive.if_mhz",
                   "given, but the receiver has no IF (\"if\": \"none\")");
  if (mode.open != '0' && mode.open != '1')
    return problem(place + ".open", std::string(1, mode.open) + " is not \"0\" or \"1\"");
  return std::nullopt;
}

// A part that is not given rejects nothing. With one mode below 200 and another from 200, a
// transmit frequency of exactly 200 fits only the second.
bool fits(const ModeCondition& when, const ExactDecimal& tx_mhz, const ExactDecimal& step_khz) {
  if (when.tx_from_mhz && tx_mhz < *when.tx_from_mhz) return false;
  if (when.tx_below_mhz && tx_mhz >= *when.tx_below_mhz) return false;
  return !when.step_khz || step_khz == *when.step_khz;
}

}  // namespace

std::optional<BoardProblem> first_problem(const Board& board) {
  if (board.name.empty()) return problem("board", "an empty name");
  if (board.modes.empty()) return problem("modes", "no mode");
  for (std::size_t i = 0; i < board.modes.size(); ++i) {
    if (auto found = mode_problem(board, i)) return found;
  }
  return std::nullopt;
}

// Counts down because links are listed most significant first: letter A with 3 bits gives A2, A1,
// A0.
std::vector<std::string> default_link_names(char letter, int bits) {
  std::vector<std::string> out;
  for (int bit = bits - 1; bit >= 0; --bit) out.push_back(letter + std::to_string(bit));
  return out;
}

// Order decides between overlapping conditions: a mode without one hides every mode after it.
const BoardMode* choose_mode(const Board& board, const ExactDecimal& tx_mhz,
                             const ExactDecimal& step_khz) {
  for (const BoardMode& mode : board.modes)
    if (fits(mode.when, tx_mhz, step_khz)) return &mode;
  return nullptr;
}

const BoardMode* find_mode(const Board& board, std::string_view name) {
  for (const BoardMode& mode : board.modes)
    if (mode.name == name) return &mode;
  return nullptr;
}

}  // namespace varn
