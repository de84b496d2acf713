#pragma once
// The PDF format of the sheets: `varn plan`'s sheet, `varn chart`'s bench sheet and
// `varn check`'s, page for page as their text sheets, with pads for the links.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "app/formats/name_cells.hpp"
#include "app/formats/paper_heading.hpp"
#include "app/formats/plan_sheet.hpp"
#include "app/paper/pdf_sheet.hpp"
#include "calc/channel/channel_check.hpp"
#include "calc/plan/channel_plan.hpp"

namespace varn {

class PdfPlanWriter : public PlanWriter {
 public:
  // `checked`: the summary of the first pass (the shared setting); `total_pages`: the
  // pages of the same writer run with an empty sink in that pass, which only counts.
  // `spill` takes the warnings in full beyond their memory (see spilled_list.hpp).
  PdfPlanWriter(PaperSize paper, const PaperHeading& heading, const PlanSetting& checked,
                std::size_t total_pages, const Sink& sink, const SpillMaker& spill = {});

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override;
  // No pads for a row no mode of the board takes: its warnings at the end.
  void no_mode(const PlanRow& row, const PassInputs& /*entries*/,
               const std::vector<ChannelWarning>& warnings) override {
    note(row, warnings);
  }
  void finish(const PlanSummary& summary) override;

  [[nodiscard]] std::size_t pages() const noexcept { return sheet_.pages(); }
  [[nodiscard]] const PdfSheet& sheet() const noexcept { return sheet_; }

 private:
  void note(const PlanRow& row, const std::vector<ChannelWarning>& warnings);

  bool per_channel_;
  NameCells names_;  // unique over the whole document, a stronger promise than per page
  PdfSheet sheet_;
  SheetTail tail_;
};

// One page (or more, for many warnings) of one channel.
[[nodiscard]] std::string chart_pdf(const Channel& channel, std::string_view date, PaperSize paper);
[[nodiscard]] std::string check_pdf(const Channel& channel, const ChannelCheck& check,
                                    std::string_view date, PaperSize paper);

// Where the pads of a chart's PDF stand, row by row (transmit, then receive).
[[nodiscard]] std::vector<std::vector<PadPlace>> chart_pdf_pads(const Channel& channel,
                                                                PaperSize paper);

}  // namespace varn
