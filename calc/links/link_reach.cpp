#include "calc/links/link_reach.hpp"

namespace varn {

namespace {

// Every link of a side open: ten N links and six A links.
constexpr std::uint32_t highest_n = 1023;
constexpr std::uint32_t highest_a = 63;

}  // namespace

ExactDecimal highest_reach_mhz(Mode mode, Side side, const ChannelTerms& terms) {
  return achieved_mhz(mode, side, highest_n, highest_a, terms);
}

}  // namespace varn
