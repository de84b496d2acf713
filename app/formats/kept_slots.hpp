#pragma once
// Which of N kept entries a new one goes into: the next free one, then the oldest in
// turn. For the writers' small stores of what a plan's rows repeat (setting cells,
// the texts of IFs and steps).

#include <cstddef>

namespace varn {

template <std::size_t N>
class KeptSlots {
 public:
  // The entries filled so far, from the first.
  [[nodiscard]] std::size_t used() const { return used_; }
  // The entry a new one goes into.
  std::size_t take() {
    if (used_ < N) return used_++;
    const std::size_t slot = next_;
    next_ = (next_ + 1) % N;
    return slot;
  }

 private:
  std::size_t used_ = 0;
  std::size_t next_ = 0;
};

}  // namespace varn
