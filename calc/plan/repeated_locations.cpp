/*
 * Marks each Location when it first comes and counts its rows from the second on, so one given
 * once takes no map entry.
 */
#include "calc/plan/repeated_locations.hpp"

namespace varn {

namespace {

constexpr std::int64_t word_bits = 64;

}  // namespace

bool RepeatedLocations::seen_before(std::int64_t location) {
  if (location < 0 || location >= bit_locations) return !seen_beyond_.insert(location).second;
  const auto word = static_cast<std::size_t>(location / word_bits);
  // Location 70 is bit 6 of word 1.
  const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(location % word_bits);
  if (word >= seen_bits_.size()) seen_bits_.resize(word + 1);
  const bool seen = (seen_bits_[word] & bit) != 0;
  seen_bits_[word] |= bit;
  return seen;
}

void RepeatedLocations::add(std::int64_t location) {
  if (!seen_before(location)) return;
  // The first row was only marked, so the count starts at 1 and the second row makes it 2.
  const auto [it, inserted] = repeated_.try_emplace(location, 1);
  ++it->second;
}

void RepeatedLocations::done() {
  // The swap gives the memory back, where clear() would keep the capacity; an add after this would
  // find no Location seen.
  std::vector<std::uint64_t>().swap(seen_bits_);
  std::unordered_set<std::int64_t>().swap(seen_beyond_);
}

std::size_t RepeatedLocations::rows_of(std::int64_t location) const {
  const auto it = repeated_.find(location);
  return it == repeated_.end() ? 0 : it->second;
}

}  // namespace varn
