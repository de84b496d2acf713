#include "app/formats/plan_sheet.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/formats/channel_text.hpp"
#include "app/formats/plan_formats.hpp"
#include "app/formats/sheet_grid.hpp"
#include "app/formats/text_cell.hpp"
#include "app/formats/text_table.hpp"

namespace varn {

namespace {

// Where the channel lines put things, counted from column 1.
constexpr std::size_t location_width = 5;
constexpr std::size_t name_width = 10;
constexpr std::size_t mhz_width = 11;
constexpr std::size_t notes_width = 11;
// Title, file, setting, two column headers, rule.
constexpr std::size_t header_lines = 6;
// The last lines of every page are left blank, over the perforation.
constexpr std::size_t bottom_margin = 4;
constexpr std::size_t body_lines = PlanSheet::page_lines - header_lines - bottom_margin;
static_assert(body_lines % 2 == 0, "a channel's two lines must fit on one page");

// The notes column: the codes that fit, and "+" where some had to be left out (the
// warnings in full follow the channels).
std::string notes_cell(std::string_view notes) {
  if (notes.size() <= notes_width) return std::string(notes);
  std::string_view kept = notes.substr(0, notes_width - 1);
  const std::size_t blank = kept.rfind(' ');
  if (blank != std::string_view::npos && notes[notes_width - 1] != ' ')
    kept = kept.substr(0, blank);
  return std::string(kept) + "+";
}

// `location` and `name` lead the transmit line; the receive line leads with the
// channel's setting under the name, when it has one of its own.
std::string side_line(std::string_view location, std::string_view name, const SheetSide& side) {
  std::string out;
  out.reserve(PlanSheet::width + 8);
  if (location.empty() && !name.empty()) {
    out += "  ";
    out += left_cell(name, PlanSheet::setting_width);
  } else {
    out += right_cell(location, location_width);
    out += ' ';
    out += left_cell(name, name_width);
  }
  out += ' ';
  out += left_cell(side.side, 2);
  out += ' ';
  if (!side.exists) {
    out.append(mhz_width, ' ');
    out += ' ';
    out += no_transmit;
    return out;
  }
  out += right_cell(side.mhz, mhz_width);
  out += ' ';
  out += grid_marks(side.links);
  out += " [ ] ";
  out += notes_cell(side.notes);
  return out;
}

// A path too long for the line keeps its end, where the file's name is.
std::string path_line(std::string_view path) {
  std::string line = "FILE " + std::string(path);
  if (line.size() <= PlanSheet::width) return line;
  return "FILE ~" + std::string(path.substr(path.size() - (PlanSheet::width - 6)));
}

}  // namespace

PlanSheet::PlanSheet(SheetHead head, std::string& out)
    : head_(std::move(head)), out_(out), names_(name_width) {}

void PlanSheet::line(std::string text) {
  if (text.size() > width) text.resize(width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  out_ += text;
  out_ += '\n';
  ++line_on_page_;
}

void PlanSheet::start_page(bool channel_columns) {
  while (page_ > 0 && line_on_page_ < page_lines) line("");
  ++page_;
  line_on_page_ = 0;
  channel_columns_ = channel_columns;
  names_.new_page();
  line(page_title_line("VARN CHANNEL PLAN  " + head_.paper.source, head_.paper.date, page_, width));
  line(head_.paper.source_path.empty() ? "" : path_line(head_.paper.source_path));
  line(head_.setting);
  if (channel_columns) {
    // The same cells as a channel line, so that every title stands over its column.
    const std::string lead =
        right_cell("LOC", location_width) + ' ' + left_cell("NAME", name_width) + ' ' + "  " + ' ';
    const SideLinks links = SideLinks::of_dialogue(BitString("0000000000"), BitString("000000"));
    line(lead + right_cell("MHZ", mhz_width) + ' ' +
         left_cell(grid_titles(links), grid_width(links)) + "  OK " + "NOTES");
    line(std::string(lead.size() + mhz_width + 1, ' ') + grid_digits(links));
    line(std::string(width, '-'));
  } else {
    line("");
    line("");
    line("");
  }
}

void PlanSheet::add_channel(std::int64_t location, std::string_view name, const SheetSide& transmit,
                            const SheetSide& receive, std::string_view setting) {
  if (page_ == 0 || line_on_page_ + 2 > header_lines + body_lines) start_page(true);
  line(side_line(std::to_string(location), names_.cell(name), transmit));
  line(side_line("", setting, receive));
}

void PlanSheet::add_text(std::string_view text) {
  if (page_ == 0 || line_on_page_ + 1 > header_lines + body_lines) start_page(false);
  line(std::string(text));
}

void PlanSheet::finish() {
  if (page_ == 0) start_page(true);  // an empty plan still gets its page
  while (line_on_page_ < page_lines) line("");
}

// The sheet format of `varn plan`: the worksheet, then the summary and every warning
// in full, on the same pages.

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
                   side.links, notes(warnings, side.side)};
}

class SheetWriter : public PlanWriter {
 public:
  SheetWriter(const PaperHeading& paper, const PlanSetting& checked, Sink sink,
              const SpillMaker& spill)
      : PlanWriter(std::move(sink)),
        per_channel_(!checked.shared()),
        sheet_(SheetHead{paper, plan_setting_line(checked)}, out_),
        tail_(PlanSheet::width, spill) {}

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    SheetSide transmit = sheet_side(channel.transmit, warnings);
    transmit.exists = channel.transmits;
    sheet_.add_channel(
        row.location, row.name, transmit, sheet_side(channel.receive, warnings),
        per_channel_ ? setting_cell(channel, PlanSheet::setting_width) : std::string());
    note(row, warnings);
  }

  void no_mode(const PlanRow& row, const PassInputs& /*entries*/,
               const std::vector<ChannelWarning>& warnings) override {
    note(row, warnings);
  }
  void finish(const PlanSummary& summary) override {
    tail_.write(
        summary, [this](std::string_view text) { sheet_.add_text(text); },
        [this] { drain(false); });
    sheet_.finish();
  }

 private:
  void note(const PlanRow& row, const std::vector<ChannelWarning>& warnings) {
    tail_.note(row, warnings);
  }

  bool per_channel_;
  PlanSheet sheet_;
  SheetTail tail_;
};

}  // namespace

void SheetTail::note(const PlanRow& row, const std::vector<ChannelWarning>& warnings) {
  for (const ChannelWarning& warning : warnings) {
    const std::string head = "  " + std::to_string(row.location) + " ";
    for (const std::string& line : wrapped(head, warning_text(warning), head.size() + 2, width_)) {
      notes_.push_back(line);
    }
  }
}

void SheetTail::write(const PlanSummary& summary, const std::function<void(std::string_view)>& line,
                      const std::function<void()>& after_line) const {
  line("");
  summary_lines(summary, [&](std::string_view text) {
    line(text);
    after_line();
  });
  if (notes_.empty()) return;
  line("");
  line("WARNINGS");
  for (const std::string& note : notes_) {
    line(note);
    after_line();
  }
}

std::unique_ptr<PlanWriter> make_sheet_writer(const PaperHeading& paper, const PlanSetting& checked,
                                              PlanWriter::Sink sink, const SpillMaker& spill) {
  return std::make_unique<SheetWriter>(paper, checked, std::move(sink), spill);
}

}  // namespace varn
