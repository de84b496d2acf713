#pragma once
// What a channel's numbers alone do not say: each warning has a code for scripts and
// a sentence for people, and names the side it concerns (none for the entries).
//   off-raster      the links give a frequency more than half a hertz from the one asked
//   saturated       a count beyond what its links hold: they all read 1
//   negative        a synthesizer frequency below zero: all links closed
//   step            a low-band step other than 5 or 6.25 kHz
//   report-differs  the printed report shows other A links than the screen
//   ignored         an IF or a step given at 200 MHz and above, where neither is used
//   a-range         (decoded links) A steps that reach the N unit: the count is ambiguous
// and on a board (calc/board):
//   swallow         with a dual-modulus prescaler, an A count above the N count: the
//                   counter cannot divide by that count
//   no-mode         no mode of the board takes the channel: it is not charted

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/channel/channel_side.hpp"
#include "calc/links/link_chart.hpp"

namespace varn {

namespace warning_code {
inline constexpr std::string_view off_raster = "off-raster";
inline constexpr std::string_view saturated = "saturated";
inline constexpr std::string_view negative = "negative";
inline constexpr std::string_view step = "step";
inline constexpr std::string_view report_differs = "report-differs";
inline constexpr std::string_view ignored = "ignored";
inline constexpr std::string_view a_range = "a-range";
inline constexpr std::string_view swallow = "swallow";
inline constexpr std::string_view no_mode = "no-mode";
}  // namespace warning_code

struct ChannelWarning {
  std::optional<Side> side;  // none: the warning is about the entries
  std::string_view code;     // one of warning_code
  std::string text;
};

// `step` and `ignored`, from the settled pass and whether an IF or a step was given.
[[nodiscard]] std::vector<ChannelWarning> entry_warnings(const PassInputs& inputs, Mode mode,
                                                         bool if_given, bool step_given);
// The same at the end of `out`.
void add_entry_warnings(std::vector<ChannelWarning>& out, const PassInputs& inputs, Mode mode,
                        bool if_given, bool step_given);

// `negative`, `saturated`, `off-raster` and `report-differs` of one side, at the end of
// `out`.
void add_side_warnings(std::vector<ChannelWarning>& out, const ChannelSide& side, Mode mode);
// Whether add_side_warnings may find any for the side: nearly every side has none, and a
// plan asks of every side (a side off its frequency may still be within half a hertz).
[[nodiscard]] inline bool side_may_warn(const ChannelSide& side) {
  return side.synth_khz.is_negative() || side.n_saturated || side.a_saturated ||
         !(side.achieved_mhz == side.asked_mhz) || side.report_a_bits != side.links.a().digits;
}

// `off-raster` of one side: the links give `achieved_mhz`, more than half a hertz from
// `asked_mhz`; else nothing.
[[nodiscard]] std::optional<ChannelWarning> off_raster_warning(Side side,
                                                               const ExactDecimal& achieved_mhz,
                                                               const ExactDecimal& asked_mhz);

// `a-range` of decoded links: A x step at or beyond the N unit (200 kHz in Step5k,
// 250 kHz in Step6k25; never in HighBand, where A stays below 64).
[[nodiscard]] std::optional<ChannelWarning> a_range_warning(Side side, Mode mode, std::uint32_t a,
                                                            const ExactDecimal& step_khz);

}  // namespace varn
