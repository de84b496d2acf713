/*
 * Finds a channel's setting cell by a linear search of those kept, making and keeping it on a
 * miss; board channels bypass the search.
 */
#include "app/formats/setting_cells.hpp"

#include <bit>

#include "app/formats/paper_heading.hpp"

namespace varn {

std::string_view SettingCells::cell(const Channel& channel) {
  // A board's cell comes from the board's own working: made each time.
  if (channel.board) {
    // Held in a member, since the view returned must outlive this call.
    board_cell_ = setting_cell(channel, width_);
    return board_cell_;
  }
  const Mode mode = channel.pass.mode;
  // By bits a NaN matches itself, where == would miss each time; 0.0 and -0.0 count as different
  // settings.
  const auto if_bits = std::bit_cast<std::uint64_t>(channel.pass.inputs.if_mhz);
  const auto step_bits = std::bit_cast<std::uint64_t>(channel.pass.inputs.step_khz);
  for (std::size_t i = 0; i < slots_.used(); ++i) {
    const Kept& kept = kept_[i];
    if (kept.mode == mode && kept.if_bits == if_bits && kept.step_bits == step_bits) {
      return kept.cell;
    }
  }
  const std::size_t slot = slots_.take();
  kept_[slot] = Kept{mode, if_bits, step_bits, setting_cell(channel.pass, width_)};
  return kept_[slot].cell;
}

}  // namespace varn
