/*
 * Turns two sides' N and A digits into lists of link names to open and to close.
 */
#include "calc/links/board_check.hpp"

namespace varn {
namespace {

void compare(const LinkField& needed, char needed_open, const LinkField& board, char board_open,
             SideCheck& out) {
  for (std::size_t i = 0; i < needed.digits.size() && i < board.digits.size(); ++i) {
    const bool want = needed.digits[i] == needed_open;
    // Openness is compared, not digits: with needed_open '1' and board_open '0', a '1' in both
    // puts the link in to_open.
    if (want == (board.digits[i] == board_open)) continue;
    (want ? out.to_open : out.to_close).push_back(needed.names[i]);
  }
}

}  // namespace

SideCheck check_side(const SideLinks& needed, const SideLinks& board) {
  SideCheck out;
  // N goes first, so its names precede A's in both lists.
  compare(needed.n(), needed.open_digit(), board.n(), board.open_digit(), out);
  compare(needed.a(), needed.open_digit(), board.a(), board.open_digit(), out);
  out.matches = out.to_open.empty() && out.to_close.empty();
  return out;
}

}  // namespace varn
