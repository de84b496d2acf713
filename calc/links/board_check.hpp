#pragma once
// A board as it is against the links a channel needs: which links to open, which to
// close again, and whether the side already matches.

#include <string_view>
#include <vector>

#include "calc/links/link_names.hpp"

namespace varn {

struct SideCheck {
  bool matches = true;
  std::vector<std::string_view> to_open;   // needed, not open now
  std::vector<std::string_view> to_close;  // open now, not needed
};

[[nodiscard]] SideCheck check_side(const LinkDigits& needed, const LinkDigits& board);

}  // namespace varn
