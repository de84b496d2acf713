#include "calc/links/board_check.hpp"

namespace varn {

SideCheck check_side(const SideLinks& needed, const SideLinks& board) {
  SideCheck out;
  for (std::size_t i = 0; i < needed.size() && i < board.size(); ++i) {
    const SideLink want = needed[i];
    if (want.open == board[i].open) continue;
    (want.open ? out.to_open : out.to_close).push_back(want.name);
  }
  out.matches = out.to_open.empty() && out.to_close.empty();
  return out;
}

}  // namespace varn
