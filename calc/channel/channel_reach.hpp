#pragma once
// A frequency that no link setting comes near: beyond twice the highest a side's links
// give in the channel's mode, or a transmit frequency below zero. Such a number is a
// slip of typing, not a channel (146520 typed in kHz for 146.52 MHz, 154 280 with a
// thousands blank), so the subcommands refuse it; a frequency just beyond the links'
// reach stays a channel with the warning `saturated`.

#include <optional>
#include <string>
#include <string_view>

#include "calc/links/exact_decimal.hpp"
#include "calc/links/link_chart.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {

struct ReachFault {
  Side side = Side::Transmit;
  ExactDecimal asked_mhz;
  ExactDecimal reach_mhz;  // the highest the side's links give
};

// The fault of one side of a settled pass, if it has one.
[[nodiscard]] std::optional<ReachFault> reach_fault(const SettledPass& pass, Side side);
// The same rule for a side asked for `asked_mhz` whose links reach `reach_mhz` (a board's).
[[nodiscard]] std::optional<ReachFault> reach_fault(Side side, const ExactDecimal& asked_mhz,
                                                    const ExactDecimal& reach_mhz);

// What is wrong and the likely slip, for the text as it was typed (empty when there is
// no one text): "146520 MHz is beyond what the links reach (819.1875 MHz): kHz typed for
// MHz?"; a blank between digits is named before the units.
[[nodiscard]] std::string reach_fault_text(const ReachFault& fault, std::string_view typed = {});

}  // namespace varn
