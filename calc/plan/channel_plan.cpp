#include "calc/plan/channel_plan.hpp"

#include "calc/board/board_channel.hpp"
#include "calc/channel/channel_reach.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {

namespace {

// Text held back before a writer hands it on.
constexpr std::size_t drain_from_bytes = 1 << 16;

}  // namespace

ChannelRequest plan_request(const PlanRow& row, const PlanSettings& settings) {
  ChannelRequest request;
  request.typed = PassInputs{row.tx_mhz, row.rx_mhz, row.if_mhz, row.step_khz};
  request.if_given = row.if_given;
  request.step_given = row.step_given;
  if (settings.board != nullptr) {
    if (!row.if_given && settings.if_mhz) request.typed.if_mhz = *settings.if_mhz;
    if (!row.step_given && settings.step_khz) request.typed.step_khz = *settings.step_khz;
    return request;
  }
  // The plan's defaults are for the rows that use an IF and a step; a HighBand row
  // that gives none has none, as `varn chart` without --if and --step.
  if (!is_high_band(row.tx_mhz)) {
    if (!row.if_given && settings.if_mhz) {
      request.typed.if_mhz = *settings.if_mhz;
      request.if_given = true;
    }
    if (!row.step_given && settings.step_khz) {
      request.typed.step_khz = *settings.step_khz;
      request.step_given = true;
    }
  }
  return request;
}

std::vector<std::string> reach_problems(const PlanRow& row, const ChannelRequest& request,
                                        const Board* board) {
  struct Found {
    const PlanRow::Source* source;
    ReachFault fault;
  };
  std::vector<Found> found;
  const SettledPass pass = settle_pass(request.typed);
  for (const Side side : {Side::Transmit, Side::Receive}) {
    const std::optional<ReachFault> fault =
        board != nullptr ? board_reach_fault(*board, request.typed, side) : reach_fault(pass, side);
    if (fault) {
      found.push_back({side == Side::Transmit ? &row.tx_source : &row.rx_source, *fault});
    }
  }
  // A frequency worked out from another is at fault because that one is: the other's
  // column says what was typed. One text for one column.
  if (found.size() == 2) {
    if (found[0].source->text.empty()) {
      found.erase(found.begin());
    } else if (found[1].source->text.empty() ||
               found[1].source->column == found[0].source->column) {
      found.pop_back();
    }
  }
  std::vector<std::string> out;
  out.reserve(found.size());
  for (const Found& f : found) {
    out.push_back("column '" + f.source->column +
                  "': " + reach_fault_text(f.fault, f.source->text));
  }
  return out;
}

namespace {

// `band` for each side's frequency outside its band.
void add_band_warnings(std::vector<ChannelWarning>& warnings, const PassInputs& entries,
                       const PlanSettings& settings) {
  if (settings.tx_band) {
    if (auto warning = band_warning(Side::Transmit, entries.tx_mhz, *settings.tx_band)) {
      warnings.push_back(std::move(*warning));
    }
  }
  if (settings.rx_band) {
    if (auto warning = band_warning(Side::Receive, entries.rx_mhz, *settings.rx_band)) {
      warnings.push_back(std::move(*warning));
    }
  }
}

std::vector<ChannelWarning> no_mode_warnings(const PassInputs& entries,
                                             const PlanSettings& settings) {
  std::vector<ChannelWarning> warnings{no_mode_warning(*settings.board, entries)};
  // Its frequencies are real though nothing is charted: they are held to their bands.
  add_band_warnings(warnings, entries, settings);
  return warnings;
}

}  // namespace

std::vector<ChannelWarning> plan_warnings(const Channel& channel, const PlanSettings& settings) {
  std::vector<ChannelWarning> warnings = channel.warnings;
  add_band_warnings(warnings, channel.pass.inputs, settings);
  return warnings;
}

std::vector<ChannelWarning> receive_only_warnings(double rx_mhz, const PlanSettings& settings) {
  std::vector<ChannelWarning> warnings{receive_only_warning(rx_mhz)};
  // The receive side is real though nothing is charted: it is held to its band too.
  if (settings.rx_band) {
    if (auto warning = band_warning(Side::Receive, rx_mhz, *settings.rx_band)) {
      warnings.push_back(std::move(*warning));
    }
  }
  return warnings;
}

void PlanWriter::drain(bool all) {
  if (out_.empty() || (!all && out_.size() < drain_from_bytes)) return;
  sink_(out_);
  out_.clear();
}

namespace {

// The row's request, unless it is receive-only; a frequency beyond the links' reach
// joins its problems.
std::optional<ChannelRequest> row_request(PlanRow& row, const PlanSettings& settings) {
  if (!row.problems.empty() || row.receive_only) return std::nullopt;
  ChannelRequest request = plan_request(row, settings);
  for (std::string& text : reach_problems(row, request, settings.board))
    row.problems.push_back(std::move(text));
  return request;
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
                             const ProblemReport& report) {
  PlanCheck check;
  PlanRow row;
  while (input.next(row)) {
    const std::optional<ChannelRequest> request = row_request(row, settings);
    if (reported(row, report, check.problems) || !request) continue;
    if (settings.board == nullptr) {
      check.setting.add(settle_pass(request->typed));
    } else if (const std::optional<BoardWorking> working =
                   board_working(*settings.board, *request)) {
      check.setting.add(*working);
    }
  }
  check.read_error = input.read_error();
  return check;
}

PlanOutcome write_channel_plan(PlanRows& input, const PlanSettings& settings,
                               std::span<PlanWriter* const> writers, const ProblemReport& report) {
  PlanOutcome outcome;
  PlanRow row;
  while (input.next(row)) {
    const std::optional<ChannelRequest> request = row_request(row, settings);
    if (reported(row, report, outcome.problems)) break;
    const PlanChannelName name{row.location, row.name};
    if (!request) {
      const std::vector<ChannelWarning> warnings = receive_only_warnings(row.rx_mhz, settings);
      outcome.summary.add_receive_only(name, row.rx_mhz, warnings);
      for (PlanWriter* writer : writers) writer->receive_only(row, warnings);
    } else if (settings.board == nullptr) {
      const Channel channel = make_channel(*request);
      const std::vector<ChannelWarning> warnings = plan_warnings(channel, settings);
      outcome.summary.add_channel(name, channel, warnings);
      for (PlanWriter* writer : writers) writer->channel(row, channel, warnings);
    } else if (const std::optional<Channel> channel =
                   make_board_channel(*settings.board, *request)) {
      const std::vector<ChannelWarning> warnings = plan_warnings(*channel, settings);
      outcome.summary.add_channel(name, *channel, warnings);
      for (PlanWriter* writer : writers) writer->channel(row, *channel, warnings);
    } else {
      const PassInputs entries = settle_board_entries(request->typed);
      const std::vector<ChannelWarning> warnings = no_mode_warnings(entries, settings);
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
