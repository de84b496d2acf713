#pragma once
// A whole channel plan in one pass over its rows: each row is checked, worked out as
// the dialogue would have worked it out (`make_channel`), given the plan's band
// warnings, summed up and handed to the writers of the output. A row with a problem
// stops the writing but not the checking, so that one run names every bad row; the
// caller then publishes nothing.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/channel/channel.hpp"
#include "calc/plan/plan_row.hpp"
#include "calc/plan/plan_summary.hpp"
#include "calc/plan/plan_warnings.hpp"

namespace varn {

// What the command line says for the whole plan.
struct PlanSettings {
  // The IF and step for low-band rows that give none; not given: the dialogue's.
  std::optional<double> if_mhz;
  std::optional<double> step_khz;
  std::optional<FrequencyBand> tx_band;
  std::optional<FrequencyBand> rx_band;
};

// The channel a row asks for, as `varn chart` would be asked for it: the row's
// entries, and the plan's IF and step for a low-band row that gives none.
[[nodiscard]] ChannelRequest plan_request(const PlanRow& row, const PlanSettings& settings);

// Why the row's frequencies are no channel: a frequency far beyond what the links reach
// (a slip of typing, see channel_reach.hpp), each text naming the column it was read in.
[[nodiscard]] std::vector<std::string> reach_problems(const PlanRow& row,
                                                      const ChannelRequest& request);

// The channel's own warnings, then `band` for each side outside its band.
[[nodiscard]] std::vector<ChannelWarning> plan_warnings(const Channel& channel,
                                                        const PlanSettings& settings);

// One output of the plan. Text goes into a buffer that the run drains into the sink
// from time to time, so that the writer never holds much more than one row's text.
class PlanWriter {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit PlanWriter(Sink sink) : sink_(std::move(sink)) {}
  PlanWriter(const PlanWriter&) = delete;
  PlanWriter& operator=(const PlanWriter&) = delete;
  virtual ~PlanWriter() = default;

  virtual void channel(const PlanRow& row, const Channel& channel,
                       const std::vector<ChannelWarning>& warnings) = 0;
  virtual void receive_only(const PlanRow& row, const std::vector<ChannelWarning>& warnings) = 0;
  virtual void finish(const PlanSummary& summary) = 0;

  // Hands the buffered text to the sink: all of it, or only once there is plenty.
  void drain(bool all);

 protected:
  std::string out_;

 private:
  Sink sink_;
};

struct PlanProblem {
  std::size_t line = 0;
  std::string text;
};

struct PlanOutcome {
  std::vector<PlanProblem> problems;  // any: the writers' output must not be published
  PlanSummary summary;
  int read_error = 0;  // the errno of a failed read: nothing to publish either
};

PlanOutcome run_channel_plan(PlanRows& input, const PlanSettings& settings,
                             std::span<PlanWriter* const> writers);

}  // namespace varn
