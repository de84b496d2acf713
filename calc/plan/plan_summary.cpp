#include "calc/plan/plan_summary.hpp"

#include <algorithm>
#include <set>

#include "calc/plan/plan_warnings.hpp"

namespace varn {

namespace {

// Keeps the extreme on the side `better` prefers, with every channel that ties it.
template <class Better>
void note(std::optional<SynthExtreme>& extreme, const SpillMaker& spill,
          const ExactDecimal& synth_khz, const PlanChannelName& name, Better better) {
  if (!extreme) {
    extreme.emplace(SynthExtreme{synth_khz, ChannelNames(spill)});
  } else if (better(synth_khz, extreme->synth_khz)) {
    extreme->synth_khz = synth_khz;
    extreme->channels.clear();
  } else if (synth_khz != extreme->synth_khz) {
    return;
  }
  extreme->channels.push_back(name);
}

// The code of a warning read back: the same text, kept for the run.
std::string_view kept_code(std::string_view code) {
  static std::set<std::string, std::less<>> codes;
  return *codes.emplace(code).first;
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

void PlanSummary::note_side(SideExtremes& side, const ExactDecimal& synth_khz,
                            const PlanChannelName& name) {
  note(side.lowest, spill_, synth_khz, name,
       [](const ExactDecimal& a, const ExactDecimal& b) { return a < b; });
  note(side.highest, spill_, synth_khz, name,
       [](const ExactDecimal& a, const ExactDecimal& b) { return a > b; });
}

void ChannelNameCodec::encode(const PlanChannelName& name, std::string& out) {
  record::put(out, name.location);
  out += name.name;
}

void ChannelNameCodec::decode(std::string_view record, PlanChannelName& name) {
  name.location = record::take<std::int64_t>(record);
  name.name.assign(record);
}

void ReceiveOnlyCodec::encode(const ReceiveOnlyChannel& channel, std::string& out) {
  record::put(out, channel.channel.location);
  record::put(out, channel.rx_mhz);
  record::put_text(out, channel.channel.name);
  record::put(out, static_cast<std::uint32_t>(channel.warnings.size()));
  for (const ChannelWarning& warning : channel.warnings) {
    const std::uint8_t side = !warning.side ? 0 : (*warning.side == Side::Transmit ? 1 : 2);
    record::put(out, side);
    record::put_text(out, warning.code);
    record::put_text(out, warning.text);
  }
}

void ReceiveOnlyCodec::decode(std::string_view record, ReceiveOnlyChannel& channel) {
  channel.channel.location = record::take<std::int64_t>(record);
  channel.rx_mhz = record::take<double>(record);
  channel.channel.name.assign(record::take_text(record));
  // Each warning takes at least its two lengths: a count beyond that is no count.
  channel.warnings.resize(
      std::min<std::size_t>(record::take<std::uint32_t>(record), record.size()));
  for (ChannelWarning& warning : channel.warnings) {
    const auto side = record::take<std::uint8_t>(record);
    warning.side =
        side == 0 ? std::nullopt : std::optional<Side>(side == 1 ? Side::Transmit : Side::Receive);
    warning.code = kept_code(record::take_text(record));
    warning.text.assign(record::take_text(record));
  }
}

void PlanSummary::add_channel(const PlanChannelName& name, const Channel& channel,
                              const std::vector<ChannelWarning>& warnings) {
  setting_.add(channel.pass);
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

bool same_setting(const SettledPass& a, const SettledPass& b) {
  return a.mode == b.mode && a.inputs.if_mhz == b.inputs.if_mhz &&
         a.inputs.step_khz == b.inputs.step_khz;
}

void PlanSummary::add_receive_only(const PlanChannelName& name, double rx_mhz,
                                   const std::vector<ChannelWarning>& warnings) {
  receive_only_.push_back(ReceiveOnlyChannel{name, rx_mhz, warnings});
  for (const ChannelWarning& warning : warnings) count(warning.code);
}

void PlanSummary::count(std::string_view code) {
  const auto [it, inserted] = warning_counts_.try_emplace(std::string(code), 0);
  ++it->second;
  ++warning_total_;
}

}  // namespace varn
