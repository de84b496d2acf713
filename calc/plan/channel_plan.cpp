#include "calc/plan/channel_plan.hpp"

#include <map>

#include "calc/board/board_channel.hpp"
#include "calc/channel/channel_reach.hpp"
#include "calc/links/exact_decimal.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {

namespace {

constexpr std::uint32_t step_5k_khz = 5;
constexpr std::uint32_t step_6k25_hundredths_khz = 625;

// Whether the raster of a step holds a frequency: a whole number of steps in kHz.
bool on_5k_raster(double mhz) {
  return ExactDecimal::from_shortest(mhz).shifted(3).is_multiple_of(step_5k_khz);
}
bool on_6k25_raster(double mhz) {
  return ExactDecimal::from_shortest(mhz).shifted(5).is_multiple_of(step_6k25_hundredths_khz);
}

// The step of a low-band row that gives none, nor the plan: the CHIRP row's TStep when
// it is one of the dialogue's two, else the raster that holds both frequencies.
void choose_step(const PlanRow& row, ChannelRequest& request) {
  if (row.tstep_khz == default_step_khz || row.tstep_khz == step_6k25_khz) {
    request.typed.step_khz = row.tstep_khz;
    request.step_from = StepSource::TStep;
    return;
  }
  const double tx = request.typed.tx_mhz;
  const double rx = request.typed.rx_mhz == 0 ? tx : request.typed.rx_mhz;
  if (on_5k_raster(tx) && on_5k_raster(rx)) {
    request.typed.step_khz = default_step_khz;
    request.step_from = StepSource::Raster;
  } else if (on_6k25_raster(tx) && on_6k25_raster(rx)) {
    request.typed.step_khz = step_6k25_khz;
    request.step_from = StepSource::Raster;
  }
}

// The step of a row: its own, the plan's, else the one chosen for it.
void take_step(const PlanRow& row, const PlanSettings& settings, ChannelRequest& request) {
  if (row.step_given) {
    if (row.step_khz != 0) request.step_from = StepSource::Column;
  } else if (settings.step_khz) {
    request.typed.step_khz = *settings.step_khz;
    request.step_given = true;
    if (*settings.step_khz != 0) request.step_from = StepSource::Option;
  } else {
    choose_step(row, request);
  }
}

// `band` for each side's frequency outside its band (the receive side's alone for a
// channel that does not transmit).
void add_band_warnings(std::vector<ChannelWarning>& warnings, const PassInputs& inputs,
                       bool transmits, const PlanSettings& settings) {
  if (settings.tx_band && transmits) {
    if (auto warning = band_warning(Side::Transmit, inputs.tx_mhz, *settings.tx_band)) {
      warnings.push_back(std::move(*warning));
    }
  }
  if (settings.rx_band) {
    if (auto warning = band_warning(Side::Receive, inputs.rx_mhz, *settings.rx_band)) {
      warnings.push_back(std::move(*warning));
    }
  }
}

}  // namespace

ChannelRequest plan_request(const PlanRow& row, const PlanSettings& settings) {
  ChannelRequest request;
  // A receive-only channel is worked on its receive frequency, which chooses its mode.
  const double mode_mhz = row.receive_only ? row.rx_mhz : row.tx_mhz;
  request.typed = PassInputs{mode_mhz, row.rx_mhz, row.if_mhz, row.step_khz};
  request.if_given = row.if_given;
  request.step_given = row.step_given;
  request.receive_only = row.receive_only;
  if (settings.board != nullptr) {
    // Any mode of a board may take the plan's IF, and the step chooses the mode.
    if (!row.if_given && settings.if_mhz) request.typed.if_mhz = *settings.if_mhz;
    take_step(row, settings, request);
    return request;
  }
  // The plan's defaults are for the rows that use an IF and a step; a HighBand row
  // that gives none has none, as `varn chart` without --if and --step.
  if (!is_high_band(mode_mhz)) {
    if (!row.if_given && settings.if_mhz) {
      request.typed.if_mhz = *settings.if_mhz;
      request.if_given = true;
    }
    take_step(row, settings, request);
  }
  return request;
}

void add_reach_problems(PlanRow& row, const ChannelRequest& request, const SettledPass& pass,
                        const Board* board) {
  const auto fault_of = [&](Side side) -> std::optional<ReachFault> {
    if (side == Side::Transmit && request.receive_only) return std::nullopt;
    return board != nullptr ? board_reach_fault(*board, request.typed, side)
                            : reach_fault(pass, side);
  };
  std::optional<ReachFault> tx = fault_of(Side::Transmit);
  std::optional<ReachFault> rx = fault_of(Side::Receive);
  if (!tx && !rx) return;  // nearly every row
  // A frequency worked out from another is at fault because that one is: the other's
  // column says what was typed. One text for one column.
  if (tx && rx) {
    if (row.tx_source.text.empty()) {
      tx.reset();
    } else if (row.rx_source.text.empty() || row.rx_source.column == row.tx_source.column) {
      rx.reset();
    }
  }
  const auto add = [&](const ReachFault& fault, const PlanRow::Source& source) {
    row.problems.push_back("column '" + source.column +
                           "': " + reach_fault_text(fault, source.text));
  };
  if (tx) add(*tx, row.tx_source);
  if (rx) add(*rx, row.rx_source);
}

namespace {

// plan_warnings() into a list that a pass keeps from row to row: its texts' buffers are
// reused.
void set_plan_warnings(std::vector<ChannelWarning>& warnings, const Channel& channel,
                       const PlanSettings& settings) {
  warnings = channel.warnings;
  const PassInputs& inputs = channel.pass.inputs;
  if (!channel.transmits) warnings.push_back(receive_only_warning(inputs.rx_mhz));
  add_band_warnings(warnings, inputs, channel.transmits, settings);
}

}  // namespace

std::vector<ChannelWarning> plan_warnings(const Channel& channel, const PlanSettings& settings) {
  std::vector<ChannelWarning> warnings;
  set_plan_warnings(warnings, channel, settings);
  return warnings;
}

void PlanWriter::drain(bool all) {
  if (out_.empty() || (!all && out_.size() < plan_drain_block_bytes)) return;
  if (all || !whole_blocks_) {
    sink_(out_);
    out_.clear();
    return;
  }
  const std::size_t blocks = out_.size() - out_.size() % plan_drain_block_bytes;
  sink_(std::string_view(out_).substr(0, blocks));
  out_.erase(0, blocks);
}

namespace {

// With --strict a row left out of the plan is a bad row.
void refuse_skipped_row(PlanRow& row, const PlanSettings& settings) {
  if (row.problems.empty() && row.kind == PlanRow::Kind::Skipped && settings.strict) {
    row.problems.push_back(row.note + ": with --strict a bad row");
  }
}

bool is_channel(const PlanRow& row) {
  return row.problems.empty() && row.kind == PlanRow::Kind::Channel;
}

// The row's problems to the report; true when there were any.
bool reported(PlanRow& row, const ProblemReport& report, std::size_t& count) {
  for (std::string& text : row.problems) {
    report(PlanProblem{row.line, std::move(text)});
    ++count;
  }
  return !row.problems.empty();
}

}  // namespace

PlanCheck check_channel_plan(PlanRows& input, const PlanSettings& settings,
                             const PlanReports& reports) {
  PlanCheck check;
  PlanRow row;
  while (input.next(row)) {
    refuse_skipped_row(row, settings);
    const bool channel = is_channel(row);
    ChannelRequest request;
    SettledPass pass;
    if (channel) {
      request = plan_request(row, settings);
      pass = settle_pass(request.typed);
      add_reach_problems(row, request, pass, settings.board);
    }
    if (reported(row, reports.problem, check.problems)) continue;
    if (row.kind == PlanRow::Kind::Skipped && reports.note) {
      reports.note(PlanProblem{row.line, row.note + ": the row is left out"});
    }
    if (row.kind != PlanRow::Kind::Channel) continue;
    if (row.location_given) check.locations.add(row.location);
    if (!channel) continue;
    if (settings.board == nullptr) {
      check.setting.add(pass);
    } else if (const std::optional<BoardWorking> working =
                   board_working(*settings.board, request)) {
      check.setting.add(*working);
    }
  }
  check.locations.done();
  check.read_error = input.read_error();
  if (reports.note) {
    for (const InputNote& note : input.notes()) reports.note(PlanProblem{note.line, note.text});
  }
  return check;
}

PlanOutcome write_channel_plan(PlanRows& input, const PlanSettings& settings,
                               const PlanCheck& check, std::span<PlanWriter* const> writers,
                               const ProblemReport& report, const SpillMaker& spill) {
  PlanOutcome outcome{PlanSummary(spill)};
  PlanRow row;
  std::map<std::int64_t, std::size_t> repeated_so_far;
  // A repeated Location's warning, after the row's own.
  const auto add_location = [&](const PlanRow& at, std::vector<ChannelWarning>& warnings) {
    const std::size_t rows = at.location_given ? check.locations.rows_of(at.location) : 0;
    if (rows > 0) {
      warnings.push_back(
          duplicate_location_warning(at.location, ++repeated_so_far[at.location], rows));
    }
  };
  // Each row's channel is worked out into one of these records, and its warnings into
  // this list: a channel is large to make.
  Channel worked;
  std::optional<Channel> on_board;
  std::vector<ChannelWarning> warnings;
  PlanChannelName name;
  while (input.next(row)) {
    refuse_skipped_row(row, settings);
    std::optional<ChannelRequest> request;
    if (is_channel(row)) {
      request = plan_request(row, settings);
      // Rows that passed the check have no problem of their frequencies to look for.
      if (!input.checked())
        add_reach_problems(row, *request, settle_pass(request->typed), settings.board);
    }
    if (reported(row, report, outcome.problems)) break;
    if (row.kind == PlanRow::Kind::Skipped) continue;
    if (row.kind == PlanRow::Kind::Comment) {
      for (PlanWriter* writer : writers) writer->comment(row);
      continue;
    }
    if (!request) continue;
    name.location = row.location;
    refill(name.name, row.name);
    const Channel* channel = &worked;
    if (settings.board == nullptr) {
      make_channel(*request, worked);
    } else {
      on_board = make_board_channel(*settings.board, *request);
      channel = on_board ? &*on_board : nullptr;
    }
    if (channel != nullptr) {
      set_plan_warnings(warnings, *channel, settings);
      add_location(row, warnings);
      outcome.summary.add_channel(name, *channel, warnings);
      for (PlanWriter* writer : writers) writer->channel(row, *channel, warnings);
    } else {
      // No mode of the board takes it: listed, left out of the charts, held to its bands.
      const PassInputs entries = settle_board_entries(request->typed);
      warnings.assign(1, no_mode_warning(*settings.board, entries));
      add_band_warnings(warnings, entries, !request->receive_only, settings);
      add_location(row, warnings);
      outcome.summary.add_no_mode(name, entries, warnings);
      for (PlanWriter* writer : writers) writer->no_mode(row, entries, warnings);
    }
    for (PlanWriter* writer : writers) writer->drain(false);
  }
  outcome.read_error = input.read_error();
  if (outcome.whole()) {
    for (PlanWriter* writer : writers) {
      writer->finish(outcome.summary);
      writer->drain(true);
    }
  }
  return outcome;
}

}  // namespace varn
