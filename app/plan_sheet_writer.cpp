// The sheet format of `varn plan`: the bench worksheet, then the summary and every
// warning in full, on the same pages.
#include <string>
#include <vector>

#include "app/channel_text.hpp"
#include "app/plan_formats.hpp"
#include "app/text_table.hpp"
#include "calc/plan_sheet.hpp"

namespace varn {

namespace {

// The codes of one side's warnings; those about the entries stand on the transmit line.
std::string notes(const std::vector<ChannelWarning>& warnings, Side side) {
  std::string out;
  for (const ChannelWarning& warning : warnings) {
    const Side about = warning.side.value_or(Side::Transmit);
    if (about != side) continue;
    if (!out.empty()) out += ' ';
    out += warning.code;
  }
  return out;
}

SheetSide sheet_side(const ChannelSide& side, const std::vector<ChannelWarning>& warnings) {
  return SheetSide{side.side == Side::Transmit ? "TX" : "RX", side.asked_mhz.to_string(),
                   side.n_bits, side.a_bits, notes(warnings, side.side)};
}

class SheetWriter : public PlanWriter {
 public:
  SheetWriter(std::string_view title, Sink sink)
      : PlanWriter(std::move(sink)), sheet_(title, out_) {}

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    sheet_.add_channel(row.location, row.name, sheet_side(channel.transmit, warnings),
                       sheet_side(channel.receive, warnings));
    note(row, warnings);
  }

  void receive_only(const PlanRow& row, const std::vector<ChannelWarning>& warnings) override {
    note(row, warnings);
  }

  void finish(const PlanSummary& summary) override {
    sheet_.add_text("");
    for (const std::string& line : summary_lines(summary)) sheet_.add_text(line);
    if (!notes_.empty()) {
      sheet_.add_text("");
      sheet_.add_text("WARNINGS");
      for (std::size_t pos = 0; pos < notes_.size();) {
        const std::size_t end = notes_.find('\n', pos);
        sheet_.add_text(std::string_view(notes_).substr(pos, end - pos));
        pos = end + 1;
        drain(false);
      }
    }
    sheet_.finish();
  }

 private:
  // The warnings in full wait for the end of the channels: they are the sheet's
  // last section.
  void note(const PlanRow& row, const std::vector<ChannelWarning>& warnings) {
    for (const ChannelWarning& warning : warnings) {
      const std::string head = "  " + std::to_string(row.location) + " ";
      for (std::string& line : wrapped(head, warning_text(warning), head.size() + 2)) {
        notes_ += line;
        notes_ += '\n';
      }
    }
  }

  PlanSheet sheet_;
  std::string notes_;  // lines, each ended by a line feed
};

}  // namespace

std::unique_ptr<PlanWriter> make_sheet_writer(std::string_view title, PlanWriter::Sink sink) {
  return std::make_unique<SheetWriter>(title, std::move(sink));
}

}  // namespace varn
