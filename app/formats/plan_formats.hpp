#pragma once
// The outputs of `varn plan`, one writer per format:
//   text   80 columns: a block per channel (its sides, open links, warnings), then the
//          summary;
//   csv    a header row and one row per channel;
//   json   {"channels": [...], "summary": {...}}, each channel as `varn chart`'s
//          object with its location and name, one channel a line;
//   sheet  the bench worksheet, paged for continuous paper, then the summary.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/plan/channel_plan.hpp"

namespace varn {

[[nodiscard]] std::unique_ptr<PlanWriter> make_text_writer(PlanWriter::Sink sink);
[[nodiscard]] std::unique_ptr<PlanWriter> make_csv_writer(PlanWriter::Sink sink);
[[nodiscard]] std::unique_ptr<PlanWriter> make_json_writer(PlanWriter::Sink sink);
// `title` names the plan (its file) at the head of every page.
[[nodiscard]] std::unique_ptr<PlanWriter> make_sheet_writer(std::string_view title,
                                                            PlanWriter::Sink sink);

// The summary as lines of at most 80 columns, for the text and the sheet.
[[nodiscard]] std::vector<std::string> summary_lines(const PlanSummary& summary);

}  // namespace varn
