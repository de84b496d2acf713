#include "calc/links/board_check.hpp"

namespace varn {
namespace {

void compare(const BitString& needed, const BitString& board, std::string_view (*name)(std::size_t),
             SideCheck& out) {
  for (std::size_t i = 0; i < needed.size() && i < board.size(); ++i) {
    if (needed[i] == board[i]) continue;
    (needed[i] == '1' ? out.to_open : out.to_close).push_back(name(i));
  }
}

}  // namespace

SideCheck check_side(const LinkDigits& needed, const LinkDigits& board) {
  SideCheck out;
  compare(needed.n_bits, board.n_bits, n_link_name, out);
  compare(needed.a_bits, board.a_bits, a_link_name, out);
  out.matches = out.to_open.empty() && out.to_close.empty();
  return out;
}

}  // namespace varn
