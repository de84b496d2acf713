#pragma once
// What a whole channel plan comes to: for each side the lowest and the highest
// synthesizer frequency with every channel that has it (where a technician checks the
// lock voltage: a VCO pushed too far will not lock), of the sides whose links give it
// (a `negative` or `saturated` side is left out: its warning tells already), how often each warning
// was given, the receive-only channels, charted on their receive side alone, and on a board
// the channels no mode of it takes, which have no chart. It keeps only that, and its lists of
// channels in a bounded memory with the rest in a spill (see spilled_list.hpp), so that a plan of
// any length is summed up in the memory of a short one.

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

// A channel that no mode of the plan's board takes.
struct UnchartedChannel {
  PlanChannelName channel;
  PassInputs entries;                    // as settled on the board
  std::vector<ChannelWarning> warnings;  // no-mode, and band where it applies
};

struct UnchartedCodec {
  static void encode(const UnchartedChannel& channel, std::string& out);
  static void decode(std::string_view record, UnchartedChannel& channel);
};
using UnchartedChannels = SpilledList<UnchartedChannel, UnchartedCodec>;

// The setting the charted channels share, as they come: what the paper heads with. The
// check finds it from the settled entries alone, without working the channels out.
class PlanSetting {
 public:
  void add(const SettledPass& pass);
  // A channel worked out on a board.
  void add(const BoardWorking& working);

  [[nodiscard]] std::size_t charted() const noexcept { return charted_; }
  // The mode, IF and step that every charted channel shares (the first channel's
  // settled entries, of which only those three count), or none when they differ or no
  // channel was charted: the paper then gives them per channel.
  [[nodiscard]] const std::optional<SettledPass>& shared_setting() const noexcept {
    return shared_setting_;
  }
  // On a board, the same: the board's mode, IF and step that every channel shares.
  [[nodiscard]] const std::optional<BoardWorking>& shared_board_setting() const noexcept {
    return shared_board_setting_;
  }
  // The board's name once a channel was worked out on one.
  [[nodiscard]] std::string_view board() const noexcept { return board_; }
  // Every charted channel has one setting, of the dialogue's modes or of a board's.
  [[nodiscard]] bool shared() const noexcept {
    return shared_setting_.has_value() || shared_board_setting_.has_value();
  }

 private:
  std::size_t charted_ = 0;
  std::optional<SettledPass> shared_setting_;
  std::optional<BoardWorking> shared_board_setting_;
  std::string_view board_;
};

class PlanSummary {
 public:
  // `spill` takes what the lists of channels hold beyond their memory; without one
  // they are held whole.
  explicit PlanSummary(const SpillMaker& spill = {})
      : spill_(spill), receive_only_(spill), no_mode_(spill) {}

  // A charted channel; `warnings` are all of its warnings, the plan's own included. One
  // that does not transmit has its receive side only in the extremes, and is listed.
  void add_channel(const PlanChannelName& name, const Channel& channel,
                   const std::vector<ChannelWarning>& warnings);
  // On a board: a channel no mode of it takes, listed and left out of the charts.
  void add_no_mode(const PlanChannelName& name, const PassInputs& entries,
                   const std::vector<ChannelWarning>& warnings);

  [[nodiscard]] std::size_t charted() const noexcept { return setting_.charted(); }
  [[nodiscard]] const SideExtremes& transmit() const noexcept { return transmit_; }
  [[nodiscard]] const SideExtremes& receive() const noexcept { return receive_; }
  [[nodiscard]] const ReceiveOnlyChannels& receive_only() const noexcept { return receive_only_; }
  [[nodiscard]] const UnchartedChannels& no_mode() const noexcept { return no_mode_; }
  // Code to count, in the order of the codes' names.
  [[nodiscard]] const std::map<std::string, std::size_t>& warning_counts() const noexcept {
    return warning_counts_;
  }
  [[nodiscard]] std::size_t warning_total() const noexcept { return warning_total_; }
  // The warnings that --strict counts: all but `receive-only`, which is what the
  // channel is, not something wrong with it.
  [[nodiscard]] std::size_t strict_warning_total() const noexcept;
  [[nodiscard]] const PlanSetting& setting() const noexcept { return setting_; }

 private:
  void count(std::string_view code);
  // A side's extremes as whole hertz, where 64 bits hold both (every plan's do): most
  // sides lie between them, which two comparisons of whole numbers then tell.
  struct ExtremeHertz {
    std::optional<std::int64_t> lowest;
    std::optional<std::int64_t> highest;
  };
  void note_side(SideExtremes& side, ExtremeHertz& hertz, const ExactDecimal& synth_khz,
                 const PlanChannelName& name);

  SpillMaker spill_;
  PlanSetting setting_;
  SideExtremes transmit_;
  SideExtremes receive_;
  ExtremeHertz transmit_hertz_;
  ExtremeHertz receive_hertz_;
  ReceiveOnlyChannels receive_only_;
  ReceiveOnlyChannel receive_only_item_;  // the one being added, made once
  UnchartedChannels no_mode_;
  std::map<std::string, std::size_t> warning_counts_;
  std::size_t warning_total_ = 0;
};

// Whether two passes are worked out alike: the same mode, IF and step.
[[nodiscard]] bool same_setting(const SettledPass& a, const SettledPass& b);

}  // namespace varn
