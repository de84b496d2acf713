#pragma once
// The outputs of `varn plan`, one writer per format:
//   text   80 columns: the file, the date and the setting, a block per channel (its
//          sides, open links, warnings), then the summary;
//   csv    a header row and one row per channel;
//   json   {"channels": [...], "summary": {...}}, each channel as `varn chart`'s
//          object with its location and name, one channel a line;
//   sheet  the bench worksheet, paged for continuous paper, then the summary.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/paper_heading.hpp"
#include "calc/plan/channel_plan.hpp"

namespace varn {

// The text and the sheet head with the paper heading and the setting that every
// channel shares, as the first pass over the plan (`checked`) found it;
// when they differ, each channel gives its own.
// `board` (when not null) is the board every channel is worked out on: its links head
// the text's columns, the CSV gets its board and count columns, the JSON its no_mode.
[[nodiscard]] std::unique_ptr<PlanWriter> make_text_writer(const PaperHeading& paper,
                                                           const PlanSetting& checked,
                                                           PlanWriter::Sink sink,
                                                           const Board* board = nullptr);
[[nodiscard]] std::unique_ptr<PlanWriter> make_csv_writer(PlanWriter::Sink sink,
                                                          const Board* board = nullptr);
[[nodiscard]] std::unique_ptr<PlanWriter> make_json_writer(PlanWriter::Sink sink,
                                                           const Board* board = nullptr);
// The sheet's warnings in full wait for its end: what outgrows their memory goes to
// `spill` (see spilled_list.hpp).
[[nodiscard]] std::unique_ptr<PlanWriter> make_sheet_writer(const PaperHeading& paper,
                                                            const PlanSetting& checked,
                                                            PlanWriter::Sink sink,
                                                            const SpillMaker& spill = {});

// How the channels were worked out, for the head of the text and the sheet.
[[nodiscard]] std::string plan_setting_line(const PlanSetting& checked);

// The summary as lines of at most 80 columns, for the text and the sheet, each handed
// on as it is made (a list of channels may be long).
using SummaryLineSink = std::function<void(std::string_view line)>;
void summary_lines(const PlanSummary& summary, const SummaryLineSink& line);

}  // namespace varn
