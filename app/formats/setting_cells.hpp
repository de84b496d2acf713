#pragma once
// The setting cells of a plan's channels (paper_heading.hpp's setting_cell), kept for
// the settings met last: a plan's channels share a few settings, and a cell takes two
// decimals and up to three tries at its width to make.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/formats/kept_slots.hpp"
#include "calc/channel/channel.hpp"

namespace varn {

class SettingCells {
 public:
  explicit SettingCells(std::size_t width) : width_(width) {}

  // setting_cell(channel, width), valid until the next call.
  [[nodiscard]] std::string_view cell(const Channel& channel);

 private:
  // What a cell of a channel not on a board depends on: its mode, IF and step, the
  // doubles by their bits.
  struct Kept {
    Mode mode = Mode::HighBand;
    std::uint64_t if_bits = 0;
    std::uint64_t step_bits = 0;
    std::string cell;
  };
  static constexpr std::size_t kept_settings = 8;

  std::size_t width_;
  std::array<Kept, kept_settings> kept_{};
  KeptSlots<kept_settings> slots_;
  std::string board_cell_;
};

}  // namespace varn
