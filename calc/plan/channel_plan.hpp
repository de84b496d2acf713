#pragma once
// A whole channel plan in passes over its rows, so that nothing is written unless every
// row is good and nothing is held that grows with the rows. The first pass checks each
// row and names every bad one, and works nothing out. A writing pass then works each
// row out as the dialogue would have worked it out (`make_channel`), gives it the
// plan's band warnings, sums it up and hands it to the writers of the output.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/board/board.hpp"
#include "calc/channel/channel.hpp"
#include "calc/plan/plan_row.hpp"
#include "calc/plan/plan_summary.hpp"
#include "calc/plan/plan_warnings.hpp"
#include "calc/plan/repeated_locations.hpp"

namespace varn {

// What the command line says for the whole plan.
struct PlanSettings {
  // The IF and step for low-band rows that give none; not given: the dialogue's.
  std::optional<double> if_mhz;
  std::optional<double> step_khz;
  std::optional<FrequencyBand> tx_band;
  std::optional<FrequencyBand> rx_band;
  // A row left out of the plan (CHIRP's row without a frequency) is a bad row, not a
  // note: --strict.
  bool strict = false;
  // --board: every row worked out on this board (which outlives the plan's passes).
  const Board* board = nullptr;
};

// The channel a row asks for, as `varn chart` would be asked for it: the row's
// entries, and the plan's IF and step for a low-band row that gives none. On a board,
// for any row that gives none, and without counting as given (a mode that takes no IF
// has no use for the plan's); the step, which chooses the board's mode, as for a
// low-band row.
[[nodiscard]] ChannelRequest plan_request(const PlanRow& row, const PlanSettings& settings);

// Why the row's frequencies are no channel: a frequency far beyond what the links reach
// (a slip of typing, see channel_reach.hpp; on the board when there is one), each text
// naming the column it was read in, after the row's problems. `pass` is the request's
// settled pass (settle_pass of its typed entries), which the caller has anyway.
void add_reach_problems(PlanRow& row, const ChannelRequest& request, const SettledPass& pass,
                        const Board* board = nullptr);

// The channel's own warnings, then `receive-only` for a channel that does not transmit,
// then `band` for each side outside its band.
[[nodiscard]] std::vector<ChannelWarning> plan_warnings(const Channel& channel,
                                                        const PlanSettings& settings);

// A writer hands its text on once it holds this much. Into a file of its own it hands
// on whole blocks of this size (hand_on_whole_blocks), the rest at the end: a file
// written in whole blocks from its start has every write begin and end on a block of
// its pages, which the file system takes in with less work than writes that part pages
// (a fifth of the kernel's time for a large plan). Elsewhere it hands on whole rows, so
// that what standard error shows between them, or a terminal's character, is never cut.
inline constexpr std::size_t plan_drain_block_bytes = std::size_t{1} << 16;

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
  // A comment in its place among the channels; only a writer of the plan's own format
  // keeps it.
  virtual void comment(const PlanRow& /*row*/) {}
  // On a board: a row no mode takes, left out of the charts; `entries` as settled.
  virtual void no_mode(const PlanRow& row, const PassInputs& entries,
                       const std::vector<ChannelWarning>& warnings) = 0;
  virtual void finish(const PlanSummary& summary) = 0;

  // Hands the buffered text to the sink: all of it, or once there is plenty.
  void drain(bool all);
  // From now on drain(false) hands on whole blocks, not whole rows.
  void hand_on_whole_blocks() { whole_blocks_ = true; }

 protected:
  std::string out_;

 private:
  Sink sink_;
  bool whole_blocks_ = false;
};

struct PlanProblem {
  std::size_t line = 0;
  std::string text;
};
// Takes each problem as it is found.
using ProblemReport = std::function<void(const PlanProblem&)>;
// What the check tells the user beside the problems, which spoil nothing: a row left out,
// how the input was read.
struct PlanReports {
  ProblemReport problem;
  ProblemReport note;
};

struct PlanCheck {
  std::size_t problems = 0;  // problems reported; any: nothing may be written
  int read_error = 0;        // the errno of a failed read: nothing to write either
  PlanSetting setting;       // of the rows to be charted
  RepeatedLocations locations;
};

// The first pass: every row read and checked, to the end of the input, and the
// setting of each row to be charted settled (its entries, not its channel). The notes
// are the check's alone: a writing pass leaves out the same rows without a word.
[[nodiscard]] PlanCheck check_channel_plan(PlanRows& input, const PlanSettings& settings,
                                           const PlanReports& reports);

struct PlanOutcome {
  PlanSummary summary;
  // A problem the check did not see (the input changed since) is reported, and ends
  // the pass before the writers finish: what they wrote must not be published.
  std::size_t problems = 0;
  int read_error = 0;  // the errno of a failed read: nothing to publish either
  [[nodiscard]] bool whole() const noexcept { return problems == 0 && read_error == 0; }
};

// A writing pass over rows that passed the check, to the writers' finish; the check's
// repeated Locations give their rows the warning `duplicate-location`. The summary's
// lists beyond their memory go to `spill` (see spilled_list.hpp).
[[nodiscard]] PlanOutcome write_channel_plan(PlanRows& input, const PlanSettings& settings,
                                             const PlanCheck& check,
                                             std::span<PlanWriter* const> writers,
                                             const ProblemReport& report,
                                             const SpillMaker& spill = {});

}  // namespace varn
