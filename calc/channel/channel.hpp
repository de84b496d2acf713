#pragma once
// One channel worked out as the dialogue would have worked it out, with what the
// dialogue does not say: the frequency the links really give and the warnings. The
// chart, check and plan subcommands all describe their channels with this record.

#include <vector>

#include "calc/channel/channel_side.hpp"
#include "calc/channel/channel_warnings.hpp"
#include "calc/links/link_chart.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {

// The entries as given, 0 standing for the dialogue's default like a typed 0.
struct ChannelRequest {
  PassInputs typed;
  bool if_given = false;    // an IF was given at all (it is not used in HighBand)
  bool step_given = false;  // a step was given at all
};

struct Channel {
  SettledPass pass;  // the entries after the defaults, and the mode
  LinkChart chart;   // exactly the dialogue's
  ChannelSide transmit;
  ChannelSide receive;
  std::vector<ChannelWarning> warnings;  // entries first, then transmit, then receive
};

// Fails like the dialogue's arithmetic: RunFailure "Overflow" for values it cannot hold.
[[nodiscard]] Channel make_channel(const ChannelRequest& request);

[[nodiscard]] std::string_view mode_name(Mode mode);  // "HighBand", "Step5k", "Step6k25"

}  // namespace varn
