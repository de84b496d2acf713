/*
 * Turns channels, links and warnings into rows of pads and lines of text for a PdfSheet, which
 * places them and breaks the pages. A sheet with an empty sink goes through the same layout
 * without drawing, and its page count becomes the total in the headings of the drawn one. Chart
 * and check make both passes here in two_pass_pdf, while the plan's writer is given the count from
 * an earlier run. A drawn document is complete only once finish() has run.
 */
#include "app/paper/pdf_formats.hpp"

#include <algorithm>
#include <vector>

#include "app/formats/bench_sheet.hpp"
#include "app/formats/channel_text.hpp"
#include "app/formats/plan_formats.hpp"
#include "app/formats/plan_sheet.hpp"
#include "app/formats/sheet_grid.hpp"
#include "app/formats/text_cell.hpp"
#include "app/formats/text_table.hpp"
#include "calc/links/link_names.hpp"

namespace varn {

namespace {

// The widest name the PDF's name column takes, in characters.
constexpr std::size_t name_width = 16;
constexpr std::size_t setting_width = 22;
constexpr std::size_t text_width = 90;  // a line of the fixed-width text

std::string side_label(const ChannelSide& side) {
  return side.side == Side::Transmit ? "TX" : "RX";
}

// The codes of one side's warnings; those about the entries stand on the transmit row.
std::string codes(const std::vector<ChannelWarning>& warnings, Side side) {
  std::string out;
  for (const ChannelWarning& warning : warnings) {
    if (warning.side.value_or(Side::Transmit) != side) continue;
    if (!out.empty()) out += ' ';
    out += warning.code;
  }
  return out;
}

// The empty string stands for the row's change letters: with none, draw_row draws each link as a
// pad and records its place. `true` asks for the box to tick.
PadRow side_row(const ChannelSide& side, std::string note) {
  return PadRow{side_label(side), side.asked_mhz.to_string(), side.links, "", true,
                std::move(note)};
}

// The links given here serve the column heads alone: start_page reads their number, grouping and
// names, not whether one is open. Each row brings its own links for its pads.
PdfHead plan_head(const PaperHeading& heading, const PlanSetting& checked) {
  return PdfHead{"VARN CHANNEL PLAN  " + heading.source, heading.source_path, heading.date,
                 plan_setting_line(checked),
                 SideLinks::of_dialogue(BitString("0000000000"), BitString("000000"))};
}

// The closing `false` drops the LOC and NAME heads, since chart and check pass a blank location
// and name to add_channel. The heads follow the transmit side's links but stand over the receive
// row too, so both sides need the same layout of links to line up.
PdfHead channel_head(std::string_view kind, const Channel& channel, std::string_view date) {
  return PdfHead{std::string(kind) + "  " + channel_subject(channel),
                 "",
                 std::string(date),
                 setting_line(channel),
                 channel.transmit.links,
                 false};
}

void add_lines(PdfSheet& sheet, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) sheet.add_text(line);
}

void add_warnings(PdfSheet& sheet, const std::vector<ChannelWarning>& warnings) {
  if (warnings.empty()) return;
  sheet.add_text("");
  sheet.add_text("WARNINGS");
  for (const ChannelWarning& warning : warnings) {
    // The first line is set in by two blanks and later ones by four, so the start of each warning
    // stands out.
    add_lines(sheet, wrapped("  ", warning_text(warning), 4, text_width));
  }
}

// The rows of a chart's channel: each side's pads and what they give.
void draw_chart(PdfSheet& sheet, const Channel& channel) {
  std::vector<PadRow> rows;
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    rows.push_back(side_row(*side, "gives " + side->achieved_mhz.to_string() + " MHz"));
  }
  sheet.add_channel("", "", rows);
  // The label cell and the indent are both 18, so a long list of names goes on under its first
  // name.
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    add_lines(sheet, wrapped(left_cell("open on " + std::string(side_name(side->side)), 18),
                             names_text(side->links.open_names()), 18, text_width));
  }
  add_warnings(sheet, channel.warnings);
}

void draw_check(PdfSheet& sheet, const Channel& channel, const ChannelCheck& check) {
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    const CheckedSide* checked = checked_side(check, *side);
    // With no result for this side there is no board to compare, so the wanted pads stand alone
    // with a note.
    if (checked == nullptr) {
      sheet.add_channel("", "", {side_row(*side, "not checked")});
      continue;
    }
    std::vector<PadRow> rows{side_row(*side, checked->check.matches ? "matches" : "differs")};
    // The board's row has no asked frequency and no box; its empty letters make it a row of pads,
    // so the two patterns can be compared column by column.
    rows.push_back(PadRow{"board now", "", checked->board, "", false,
                          "gives " + checked->board_gives_mhz.to_string() + " MHz"});
    if (!checked->check.matches) {
      const std::string letters =
          change_letters(side->links, checked->check.to_open, checked->check.to_close);
      // Letters take the place of pads here: draw_row centres letter i where pad i would stand and
      // skips blanks. The side's links are passed for their columns.
      rows.push_back(PadRow{"change", "", side->links, letters, false, ""});
    }
    sheet.add_channel("", "", rows);
  }
  sheet.add_text("O: open the link, C: close it again");
  for (const CheckedSide& s : check.sides) {
    add_lines(sheet, wrapped(left_cell(side_name(s.side->side), 10), check_words(s.check), 10,
                             text_width));
  }
  add_warnings(sheet, channel.warnings);
}

// Lays the document out once to count its pages, then draws it with the count.
template <class Draw>
std::string two_pass_pdf(PaperSize paper, const PdfHead& head, Draw draw) {
  // An empty sink means no Drawing, so this pass does not need cairo. The total of 0 alters the
  // page label but not the layout, so `draw` breaks its pages at the same rows both times.
  PdfSheet counting(paper, head, 0, {});
  draw(counting);
  counting.finish();
  std::string out;
  PdfSheet sheet(paper, head, counting.pages(), [&](std::string_view bytes) { out += bytes; });
  draw(sheet);
  // `out` is whole only after this call, because ending the drawing makes cairo write what it
  // still holds.
  sheet.finish();
  return out;
}

}  // namespace

// An empty `sink` gives the sheet an empty one too, which makes this a counting run. Otherwise
// cairo's bytes gather in `out_` through a lambda that holds `this`, so the writer must stay at
// its address while the sheet can still write.
PdfPlanWriter::PdfPlanWriter(PaperSize paper, const PaperHeading& heading,
                             const PlanSetting& checked, std::size_t total_pages, const Sink& sink,
                             const SpillMaker& spill)
    : PlanWriter(sink),
      per_channel_(!checked.shared()),
      names_(name_width),
      sheet_(paper, plan_head(heading, checked), total_pages,
             sink ? PdfSheet::Sink([this](std::string_view bytes) { out_ += bytes; })
                  : PdfSheet::Sink()),
      tail_(text_width, spill) {}

// The rows carry just the warnings' codes, split by side; note() hands the same warnings to the
// tail. When the plan has no shared setting, the channel's own is printed under its name.
void PdfPlanWriter::channel(const PlanRow& row, const Channel& channel,
                            const std::vector<ChannelWarning>& warnings) {
  // A channel that does not transmit: no pads for its transmit side.
  PadRow transmit = channel.transmits
                        ? side_row(channel.transmit, codes(warnings, Side::Transmit))
                        : PadRow{side_label(channel.transmit), "", SideLinks{}, "", false,
                                 std::string(no_transmit)};
  sheet_.add_channel(
      std::to_string(row.location), names_.cell(row.name),
      {std::move(transmit), side_row(channel.receive, codes(warnings, Side::Receive))},
      per_channel_ ? setting_cell(channel, setting_width) : std::string());
  note(row, warnings);
}

void PdfPlanWriter::note(const PlanRow& row, const std::vector<ChannelWarning>& warnings) {
  tail_.note(row, warnings);
}

void PdfPlanWriter::finish(const PlanSummary& summary) {
  // The tail writes through the sheet, so it must come before sheet_.finish(), which closes the
  // page and lets the drawing go.
  tail_.write(
      summary, [this](std::string_view text) { sheet_.add_text(text); }, [this] { drain(false); });
  sheet_.finish();
}

std::string chart_pdf(const Channel& channel, std::string_view date, PaperSize paper) {
  return two_pass_pdf(paper, channel_head("VARN BENCH SHEET", channel, date),
                      [&](PdfSheet& sheet) { draw_chart(sheet, channel); });
}

std::string check_pdf(const Channel& channel, const ChannelCheck& check, std::string_view date,
                      PaperSize paper) {
  return two_pass_pdf(paper, channel_head("VARN BOARD CHECK", channel, date),
                      [&](PdfSheet& sheet) { draw_check(sheet, channel, check); });
}

// Runs the chart's layout without drawing. The blank title and date do not move the pads, whose
// places come from fixed distances, the links and the paper's height.
std::vector<std::vector<PadPlace>> chart_pdf_pads(const Channel& channel, PaperSize paper) {
  PdfSheet counting(paper, channel_head("", channel, ""), 0, {});
  draw_chart(counting, channel);
  counting.finish();
  return counting.pad_places();
}

}  // namespace varn
