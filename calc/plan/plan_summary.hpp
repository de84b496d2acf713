#pragma once
// What a whole channel plan comes to: for each side the lowest and the highest
// synthesizer frequency with every channel that has it (where a technician checks the
// lock voltage: a VCO pushed too far will not lock), of the sides whose links give it
// (a `negative` or `saturated` side is left out: its warning tells already), how often each warning
// was given, and the receive-only channels that have no chart. It keeps only that, and its
// lists of channels in a bounded memory with the rest in a spill (see spilled_list.hpp),
// so that a plan of any length is summed up in the memory of a short one.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/channel/channel.hpp"
#include "calc/links/exact_decimal.hpp"
#include "calc/plan/spilled_list.hpp"

namespace varn {

struct PlanChannelName {
  std::int64_t location = 0;
  std::string name;
  bool operator==(const PlanChannelName&) const = default;
};

struct ChannelNameCodec {
  static void encode(const PlanChannelName& name, std::string& out);
  static void decode(std::string_view record, PlanChannelName& name);
};
using ChannelNames = SpilledList<PlanChannelName, ChannelNameCodec>;

struct SynthExtreme {
  ExactDecimal synth_khz;
  ChannelNames channels;  // in the order of the plan
};

struct SideExtremes {
  std::optional<SynthExtreme> lowest;  // none while no side was counted
  std::optional<SynthExtreme> highest;
};

struct ReceiveOnlyChannel {
  PlanChannelName channel;
  double rx_mhz = 0;
  std::vector<ChannelWarning> warnings;  // receive-only, and band where it applies
};

struct ReceiveOnlyCodec {
  static void encode(const ReceiveOnlyChannel& channel, std::string& out);
  static void decode(std::string_view record, ReceiveOnlyChannel& channel);
};
using ReceiveOnlyChannels = SpilledList<ReceiveOnlyChannel, ReceiveOnlyCodec>;

// The setting the charted channels share, as they come: what the paper heads with. The
// check finds it from the settled entries alone, without working the channels out.
class PlanSetting {
 public:
  void add(const SettledPass& pass);

  [[nodiscard]] std::size_t charted() const noexcept { return charted_; }
  // The mode, IF and step that every charted channel shares (the first channel's
  // settled entries, of which only those three count), or none when they differ or no
  // channel was charted: the paper then gives them per channel.
  [[nodiscard]] const std::optional<SettledPass>& shared_setting() const noexcept {
    return shared_setting_;
  }

 private:
  std::size_t charted_ = 0;
  std::optional<SettledPass> shared_setting_;
};

class PlanSummary {
 public:
  // `spill` takes what the lists of channels hold beyond their memory; without one
  // they are held whole.
  explicit PlanSummary(const SpillMaker& spill = {}) : spill_(spill), receive_only_(spill) {}

  // A charted channel; `warnings` are all of its warnings, the plan's own included.
  void add_channel(const PlanChannelName& name, const Channel& channel,
                   const std::vector<ChannelWarning>& warnings);
  void add_receive_only(const PlanChannelName& name, double rx_mhz,
                        const std::vector<ChannelWarning>& warnings);

  [[nodiscard]] std::size_t charted() const noexcept { return setting_.charted(); }
  [[nodiscard]] const SideExtremes& transmit() const noexcept { return transmit_; }
  [[nodiscard]] const SideExtremes& receive() const noexcept { return receive_; }
  [[nodiscard]] const ReceiveOnlyChannels& receive_only() const noexcept { return receive_only_; }
  // Code to count, in the order of the codes' names.
  [[nodiscard]] const std::map<std::string, std::size_t>& warning_counts() const noexcept {
    return warning_counts_;
  }
  [[nodiscard]] std::size_t warning_total() const noexcept { return warning_total_; }
  [[nodiscard]] const PlanSetting& setting() const noexcept { return setting_; }

 private:
  void count(std::string_view code);
  void note_side(SideExtremes& side, const ExactDecimal& synth_khz, const PlanChannelName& name);

  SpillMaker spill_;
  PlanSetting setting_;
  SideExtremes transmit_;
  SideExtremes receive_;
  ReceiveOnlyChannels receive_only_;
  std::map<std::string, std::size_t> warning_counts_;
  std::size_t warning_total_ = 0;
};

// Whether two passes are worked out alike: the same mode, IF and step.
[[nodiscard]] bool same_setting(const SettledPass& a, const SettledPass& b);

}  // namespace varn
