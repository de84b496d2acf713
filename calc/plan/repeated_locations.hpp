#pragma once
// The Locations that more than one row of a CHIRP list gives, as the first pass over
// the plan finds them, and how many rows give each. CHIRP loads such a list keeping the
// last row of a Location only; the plan charts every row and warns on each of them.
// The Locations seen are held as bits up to 2^24 (2 MiB at the most, where every radio's
// memories lie), and one by one beyond that; after the pass only the repeated are kept.

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

namespace varn {

class RepeatedLocations {
 public:
  // A row's Location, in the order of the plan.
  void add(std::int64_t location);
  // The pass is over: what only served to find the repeated is let go.
  void done();

  // The rows that give `location`: 0 when it is not repeated.
  [[nodiscard]] std::size_t rows_of(std::int64_t location) const;
  [[nodiscard]] bool empty() const noexcept { return repeated_.empty(); }

 private:
  static constexpr std::int64_t bit_locations = std::int64_t{1} << 24;
  bool seen_before(std::int64_t location);

  std::vector<std::uint64_t> seen_bits_;
  std::unordered_set<std::int64_t> seen_beyond_;
  std::map<std::int64_t, std::size_t> repeated_;
};

}  // namespace varn
