#pragma once
// One channel worked out as the dialogue would have worked it out, with what the
// dialogue does not say: the frequency the links really give and the warnings. The
// chart, check and plan subcommands all describe their channels with this record.

#include <optional>
#include <string_view>
#include <vector>

#include "calc/channel/channel_side.hpp"
#include "calc/channel/channel_warnings.hpp"
#include "calc/links/link_chart.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {

// Where a low-band channel's step came from.
enum class StepSource {
  Default,  // none was given, or 0: the dialogue's 5
  Option,   // --step
  Column,   // the plan row's own step (step_khz)
  TStep,    // the CHIRP row's TStep, 5 or 6.25
  Raster,   // the raster that holds the channel's frequencies: 5 kHz, else 6.25 kHz
};

// "default", "--step", "step_khz", "TStep", "raster".
[[nodiscard]] std::string_view step_source_name(StepSource source);

// The entries as given, 0 standing for the dialogue's default like a typed 0.
struct ChannelRequest {
  PassInputs typed;
  bool if_given = false;    // an IF was given at all (it is not used in HighBand)
  bool step_given = false;  // a step was given at all
  StepSource step_from = StepSource::Default;
  // No transmit side (CHIRP's Duplex off): the receive frequency alone, which then
  // chooses the mode as a transmit frequency would (typed.tx_mhz is not read).
  bool receive_only = false;
};

// How a board worked a channel out; the views are into the board, which outlives it.
struct BoardWorking {
  std::string_view board;                // the board's name
  std::string_view mode;                 // the name of the mode used
  std::optional<ExactDecimal> if_mhz;    // the receive side's IF, none where it has none
  bool if_default = false;               // that IF is 10.7 because none was given
  std::optional<ExactDecimal> step_khz;  // the step the mode was chosen by; none in decode
};

struct Channel {
  // The entries after the defaults, and the mode; on a board only the entries.
  SettledPass pass;
  LinkChart chart;                    // exactly the dialogue's; empty on a board
  std::optional<BoardWorking> board;  // worked out on a board: which, and how
  ChannelSide transmit;
  ChannelSide receive;
  std::vector<ChannelWarning> warnings;        // entries first, then transmit, then receive
  StepSource step_from = StepSource::Default;  // below 200 MHz
  // False for a receive-only channel: `transmit` then is no side of it (worked out on
  // the receive frequency, never shown), and no warning is about it.
  bool transmits = true;
};

// Fails like the dialogue's arithmetic: RunFailure "Overflow" for values it cannot hold.
[[nodiscard]] Channel make_channel(const ChannelRequest& request);
// The same into a channel made new, where moving the whole record would cost (a plan
// makes one per row).
void make_channel(const ChannelRequest& request, Channel& channel);

[[nodiscard]] std::string_view mode_name(Mode mode);  // "HighBand", "Step5k", "Step6k25"
// The mode the channel was worked out in: the dialogue's, or the board's mode.
[[nodiscard]] std::string_view mode_name(const Channel& channel);

}  // namespace varn
