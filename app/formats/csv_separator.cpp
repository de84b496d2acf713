#include "app/formats/csv_separator.hpp"

#include <array>
#include <cstddef>

namespace varn {

char header_separator(std::string_view header_line) {
  constexpr std::array<char, 3> candidates{',', ';', '\t'};  // the first wins a tie
  std::array<std::size_t, candidates.size()> counts{};
  bool quoted = false;
  for (const char c : header_line) {
    if (c == '"') quoted = !quoted;  // a doubled quote inside quotes toggles twice
    if (quoted) continue;
    for (std::size_t i = 0; i < candidates.size(); ++i) counts[i] += c == candidates[i] ? 1U : 0U;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    if (counts[i] > counts[best]) best = i;
  }
  return candidates[best];
}

}  // namespace varn
