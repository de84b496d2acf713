#include "calc/plan/plan_summary.hpp"

#include <algorithm>

#include "calc/plan/plan_warnings.hpp"

namespace varn {

namespace {

// Keeps the extreme on the side `better` prefers, with every channel that ties it.
template <class Better>
void note(std::optional<SynthExtreme>& extreme, const ExactDecimal& synth_khz,
          const PlanChannelName& name, Better better) {
  if (!extreme || better(synth_khz, extreme->synth_khz)) {
    extreme = SynthExtreme{synth_khz, {name}};
  } else if (synth_khz == extreme->synth_khz) {
    extreme->channels.push_back(name);
  }
}

void note_side(SideExtremes& side, const ExactDecimal& synth_khz, const PlanChannelName& name) {
  note(side.lowest, synth_khz, name,
       [](const ExactDecimal& a, const ExactDecimal& b) { return a < b; });
  note(side.highest, synth_khz, name,
       [](const ExactDecimal& a, const ExactDecimal& b) { return a > b; });
}

// A side whose links cannot give its synthesizer frequency (all closed below zero, all
// open beyond what they hold) has no lock voltage to check there: its warning says so.
bool links_give_synth(Side side, const std::vector<ChannelWarning>& warnings) {
  return std::none_of(warnings.begin(), warnings.end(), [side](const ChannelWarning& warning) {
    return warning.side == side &&
           (warning.code == warning_code::negative || warning.code == warning_code::saturated);
  });
}

}  // namespace

void PlanSummary::add_channel(const PlanChannelName& name, const Channel& channel,
                              const std::vector<ChannelWarning>& warnings) {
  if (channel.board) {
    setting_.add(*channel.board);
  } else {
    setting_.add(channel.pass);
  }
  if (links_give_synth(Side::Transmit, warnings)) {
    note_side(transmit_, channel.transmit.synth_khz, name);
  }
  if (links_give_synth(Side::Receive, warnings)) {
    note_side(receive_, channel.receive.synth_khz, name);
  }
  for (const ChannelWarning& warning : warnings) count(warning.code);
}

void PlanSetting::add(const SettledPass& pass) {
  ++charted_;
  if (charted_ == 1) {
    shared_setting_ = pass;
  } else if (shared_setting_ && !same_setting(*shared_setting_, pass)) {
    shared_setting_.reset();
  }
}

void PlanSetting::add(const BoardWorking& working) {
  ++charted_;
  board_ = working.board;
  const auto same = [](const BoardWorking& a, const BoardWorking& b) {
    return a.mode == b.mode && a.if_mhz == b.if_mhz && a.step_khz == b.step_khz;
  };
  if (charted_ == 1) {
    shared_board_setting_ = working;
  } else if (shared_board_setting_ && !same(*shared_board_setting_, working)) {
    shared_board_setting_.reset();
  }
}

bool same_setting(const SettledPass& a, const SettledPass& b) {
  return a.mode == b.mode && a.inputs.if_mhz == b.inputs.if_mhz &&
         a.inputs.step_khz == b.inputs.step_khz;
}

void PlanSummary::add_receive_only(const PlanChannelName& name, double rx_mhz,
                                   const std::vector<ChannelWarning>& warnings) {
  receive_only_.push_back({name, rx_mhz, warnings});
  for (const ChannelWarning& warning : warnings) count(warning.code);
}

void PlanSummary::add_no_mode(const PlanChannelName& name, const PassInputs& entries,
                              const std::vector<ChannelWarning>& warnings) {
  no_mode_.push_back({name, entries, warnings});
  for (const ChannelWarning& warning : warnings) count(warning.code);
}

void PlanSummary::count(std::string_view code) {
  const auto [it, inserted] = warning_counts_.try_emplace(std::string(code), 0);
  ++it->second;
  ++warning_total_;
}

}  // namespace varn
