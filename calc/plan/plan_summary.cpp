#include "calc/plan/plan_summary.hpp"

#include <algorithm>
#include <compare>
#include <set>

#include "calc/plan/plan_warnings.hpp"

namespace varn {

namespace {

// Keeps the extreme on the side `better` prefers (from the order of the new frequency
// to the extreme's), with every channel that ties it; true where the extreme is a new
// frequency.
template <class Better>
bool note(std::optional<SynthExtreme>& extreme, const SpillMaker& spill,
          const ExactDecimal& synth_khz, const PlanChannelName& name, Better better) {
  bool moved = true;
  if (!extreme) {
    extreme.emplace(SynthExtreme{synth_khz, ChannelNames(spill)});
  } else if (const std::strong_ordering order = synth_khz <=> extreme->synth_khz; better(order)) {
    extreme->synth_khz = synth_khz;
    extreme->channels.clear();
  } else if (std::is_neq(order)) {
    return false;
  } else {
    moved = false;
  }
  extreme->channels.push_back(name);
  return moved;
}

// A synthesizer frequency in kHz as whole hertz, where it is such and 64 bits hold it.
std::optional<std::int64_t> whole_hertz(const ExactDecimal& khz) {
  constexpr int hz_per_khz_power = 3;
  return khz.to_int64_shifted(hz_per_khz_power);
}

// Whether a side lies strictly between the extremes, as most do, told by whole hertz
// (false where the side or an extreme is not such: note_side then looks again).
inline bool between_extremes(const std::optional<std::int64_t>& lowest,
                             const std::optional<std::int64_t>& highest,
                             const ExactDecimal& synth_khz) {
  if (!lowest || !highest) return false;
  const std::optional<std::int64_t> at = whole_hertz(synth_khz);
  return at && *at > *lowest && *at < *highest;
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

void PlanSummary::note_side(SideExtremes& side, ExtremeHertz& hertz, const ExactDecimal& synth_khz,
                            const PlanChannelName& name) {
  // A side strictly between the extremes has nothing to keep: told by the decimals where
  // between_extremes could not tell by whole hertz.
  const std::optional<std::int64_t> at = whole_hertz(synth_khz);
  if (!(at && hertz.lowest && hertz.highest) && side.lowest && side.highest &&
      std::is_gt(synth_khz <=> side.lowest->synth_khz) &&
      std::is_lt(synth_khz <=> side.highest->synth_khz))
    return;
  if (note(side.lowest, spill_, synth_khz, name,
           [](std::strong_ordering order) { return std::is_lt(order); }))
    hertz.lowest = at;
  if (note(side.highest, spill_, synth_khz, name,
           [](std::strong_ordering order) { return std::is_gt(order); }))
    hertz.highest = at;
}

void ChannelNameCodec::encode(const PlanChannelName& name, std::string& out) {
  record::put(out, name.location);
  out += name.name;
}

void ChannelNameCodec::decode(std::string_view record, PlanChannelName& name) {
  name.location = record::take<std::int64_t>(record);
  name.name.assign(record);
}

namespace {

void put_warnings(std::string& out, const std::vector<ChannelWarning>& warnings) {
  record::put(out, static_cast<std::uint32_t>(warnings.size()));
  for (const ChannelWarning& warning : warnings) {
    const std::uint8_t side = !warning.side ? 0 : (*warning.side == Side::Transmit ? 1 : 2);
    record::put(out, side);
    record::put_text(out, warning.code);
    record::put_text(out, warning.text);
  }
}

void take_warnings(std::string_view& record, std::vector<ChannelWarning>& warnings) {
  // Each warning takes at least its two lengths: a count beyond that is no count.
  warnings.resize(std::min<std::size_t>(record::take<std::uint32_t>(record), record.size()));
  for (ChannelWarning& warning : warnings) {
    const auto side = record::take<std::uint8_t>(record);
    warning.side =
        side == 0 ? std::nullopt : std::optional<Side>(side == 1 ? Side::Transmit : Side::Receive);
    warning.code = kept_code(record::take_text(record));
    warning.text.assign(record::take_text(record));
  }
}

}  // namespace

void ReceiveOnlyCodec::encode(const ReceiveOnlyChannel& channel, std::string& out) {
  record::put(out, channel.channel.location);
  record::put(out, channel.rx_mhz);
  record::put_text(out, channel.channel.name);
  put_warnings(out, channel.warnings);
}

void ReceiveOnlyCodec::decode(std::string_view record, ReceiveOnlyChannel& channel) {
  channel.channel.location = record::take<std::int64_t>(record);
  channel.rx_mhz = record::take<double>(record);
  channel.channel.name.assign(record::take_text(record));
  take_warnings(record, channel.warnings);
}

void UnchartedCodec::encode(const UnchartedChannel& channel, std::string& out) {
  record::put(out, channel.channel.location);
  record::put(out, channel.entries.tx_mhz);
  record::put(out, channel.entries.rx_mhz);
  record::put(out, channel.entries.if_mhz);
  record::put(out, channel.entries.step_khz);
  record::put_text(out, channel.channel.name);
  put_warnings(out, channel.warnings);
}

void UnchartedCodec::decode(std::string_view record, UnchartedChannel& channel) {
  channel.channel.location = record::take<std::int64_t>(record);
  channel.entries.tx_mhz = record::take<double>(record);
  channel.entries.rx_mhz = record::take<double>(record);
  channel.entries.if_mhz = record::take<double>(record);
  channel.entries.step_khz = record::take<double>(record);
  channel.channel.name.assign(record::take_text(record));
  take_warnings(record, channel.warnings);
}

void PlanSummary::add_channel(const PlanChannelName& name, const Channel& channel,
                              const std::vector<ChannelWarning>& warnings) {
  if (channel.board) {
    setting_.add(*channel.board);
  } else {
    setting_.add(channel.pass);
  }
  if (!channel.transmits) {
    // Set in the record kept for it, whose texts keep their room from one to the next.
    receive_only_item_.channel = name;
    receive_only_item_.rx_mhz = channel.pass.inputs.rx_mhz;
    receive_only_item_.warnings = warnings;
    receive_only_.push_back(receive_only_item_);
  } else if (links_give_synth(Side::Transmit, warnings)) {
    if (!between_extremes(transmit_hertz_.lowest, transmit_hertz_.highest,
                          channel.transmit.synth_khz))
      note_side(transmit_, transmit_hertz_, channel.transmit.synth_khz, name);
  }
  if (links_give_synth(Side::Receive, warnings) &&
      !between_extremes(receive_hertz_.lowest, receive_hertz_.highest, channel.receive.synth_khz)) {
    note_side(receive_, receive_hertz_, channel.receive.synth_khz, name);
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

void PlanSummary::add_no_mode(const PlanChannelName& name, const PassInputs& entries,
                              const std::vector<ChannelWarning>& warnings) {
  no_mode_.push_back(UnchartedChannel{name, entries, warnings});
  for (const ChannelWarning& warning : warnings) count(warning.code);
}

bool same_setting(const SettledPass& a, const SettledPass& b) {
  return a.mode == b.mode && a.inputs.if_mhz == b.inputs.if_mhz &&
         a.inputs.step_khz == b.inputs.step_khz;
}

std::size_t PlanSummary::strict_warning_total() const noexcept {
  const auto receive_only = warning_counts_.find(std::string(plan_warning_code::receive_only));
  return warning_total_ - (receive_only == warning_counts_.end() ? 0 : receive_only->second);
}

void PlanSummary::count(std::string_view code) {
  const auto [it, inserted] = warning_counts_.try_emplace(std::string(code), 0);
  ++it->second;
  ++warning_total_;
}

}  // namespace varn
