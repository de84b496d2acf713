#pragma once
// A board as it is against the links a channel needs: which links to open, which to
// close again, and whether the side already matches.

#include <string_view>
#include <vector>

#include "calc/links/side_links.hpp"

namespace varn {

struct SideCheck {
  bool matches = true;
  std::vector<std::string_view> to_open;   // needed, not open now
  std::vector<std::string_view> to_close;  // open now, not needed
};

// `needed` and `board` have the same links (the names are taken from `needed`).
[[nodiscard]] SideCheck check_side(const SideLinks& needed, const SideLinks& board);

}  // namespace varn
