// The text format of `varn plan` and the summary lines it shares with the sheet.
#include <algorithm>
#include <string>

#include "app/formats/channel_text.hpp"
#include "app/formats/name_cells.hpp"
#include "app/formats/number_text.hpp"
#include "app/formats/plan_formats.hpp"
#include "app/formats/plan_text_lines.hpp"
#include "app/formats/setting_cells.hpp"
#include "app/formats/text_cell.hpp"
#include "app/formats/text_table.hpp"
#include "calc/links/exact_decimal.hpp"

namespace varn {

namespace {

using plan_text::location_width;
using plan_text::mhz_width;
using plan_text::mode_width;
using plan_text::name_width;
using plan_text::side_column;
using plan_text::warning_indent;
using plan_text::warning_lead;
constexpr std::size_t synth_width = 12;

std::string right(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text)
                              : std::string(width - text.size(), ' ') + std::string(text);
}

std::string left(std::string_view text, std::size_t width) { return left_cell(text, width); }

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Where the step came from, when the plan chose it by its rule: the row's TStep, or the
// raster that holds the channel's frequencies.
void add_step_line(std::string& out, const Channel& channel) {
  if (channel.pass.mode == Mode::HighBand) return;
  std::string_view why;
  switch (channel.step_from) {
    case StepSource::TStep:
      why = "the row's TStep\n";
      break;
    case StepSource::Raster:
      why = "the raster that holds its frequencies\n";
      break;
    case StepSource::Default:
    case StepSource::Option:
    case StepSource::Column:
      return;
  }
  out.append(warning_indent, ' ');
  out += "step ";
  channel_terms(channel.pass.inputs).step_khz.append_to(out);
  out += " kHz: ";
  out += why;
}

std::string lead(const PlanRow& row, std::string_view name, std::string_view mode) {
  std::string out;
  plan_text::append_lead(out, row.location, name, mode);
  return out;
}

// Where the channels came from, when and how they were worked out.
std::string heading_lines(const PaperHeading& paper, const PlanSetting& checked) {
  std::string source = paper.source;
  if (!paper.source_path.empty() && paper.source_path != paper.source) {
    source += " (" + paper.source_path + ")";
  }
  std::string out = wrapped_text("", source + ", " + paper.date, 2);
  out += wrapped_text("", plan_setting_line(checked), 5);
  return out + "\n";
}

// `text` is room for a warning's text before it is wrapped.
void add_warnings(std::string& out, std::string& text,
                  const std::vector<ChannelWarning>& warnings) {
  for (const ChannelWarning& warning : warnings) {
    text.clear();
    append_warning_text(text, warning);
    append_wrapped_text(out, warning_lead, text, warning_indent + 2);
  }
}

// "1 Rptr, north, 2 Simplex": each channel into the wrapper as it comes from the list.
void add_channel_list(LineWrapper& wrapper, const ChannelNames& channels) {
  bool first = true;
  for (const PlanChannelName& channel : channels) {
    std::string item = first ? "" : ", ";
    first = false;
    item += std::to_string(channel.location);
    // Cut as in the table, so that no name runs past the line.
    if (!channel.name.empty())
      item += " " + trimmed(left_cell(cut_name(channel.name, name_width), name_width));
    wrapper.add(item);
  }
}

void add_extremes(const SummaryLineSink& line, std::string_view side,
                  const SideExtremes& extremes) {
  if (!extremes.lowest || !extremes.highest) return;
  for (const auto& [which, extreme] :
       {std::pair{"lowest ", &*extremes.lowest}, std::pair{"highest", &*extremes.highest}}) {
    const std::string khz = extreme->synth_khz.to_string();
    const std::string head = "  " + left(side, 8) + " " + which + " ";
    // A frequency too long for its column is wrapped with the channels after it.
    const bool fits = khz.size() <= synth_width;
    const std::string first = fits ? head + right(khz, synth_width) + " kHz at " : head;
    LineWrapper wrapper(first, fits ? first.size() : head.size(),
                        [&line](const std::string& text) { line(text); });
    if (!fits) wrapper.add(khz + " kHz at ");
    add_channel_list(wrapper, extreme->channels);
    wrapper.finish();
  }
}

// The heading of the link columns: the first and last link of each field, each over its
// digits ("N9..N0     A5..A0"); on a board whose modes name their links otherwise, the
// digits' place alone.
std::string links_heading(const Board* board) {
  if (board == nullptr) return "N9..N0     A5..A0";
  const BoardMode& first = board->modes.front();
  const bool alike = std::all_of(board->modes.begin(), board->modes.end(), [&](const BoardMode& m) {
    return m.n.links == first.n.links && m.a.has_value() == first.a.has_value() &&
           (!m.a || m.a->links == first.a->links);
  });
  if (!alike) return "LINKS";
  LinkField n{BitString{}, first.n.links};
  if (!first.a) return field_heading(n);
  const LinkField a{BitString{}, first.a->links};
  return left(field_heading(n), first.n.links.size() + 1) + field_heading(a);
}

class TextWriter : public PlanWriter {
 public:
  TextWriter(const PaperHeading& paper, const PlanSetting& checked, Sink sink, const Board* board)
      : PlanWriter(std::move(sink)),
        per_channel_(!checked.shared()),
        names_(name_width),
        settings_(side_column - location_width - 2) {
    out_ += heading_lines(paper, checked);
    out_ += right("LOC", location_width) + ' ' + left("NAME", name_width) + ' ' +
            left("MODE", mode_width) + ' ' + "SIDE" + right("MHZ", mhz_width - 1) + "  " +
            links_heading(board) + "\n";
  }

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    const std::size_t start = out_.size();
    // A name that fits is its own cell: no cut of it to look up.
    if (row.name.size() <= name_width) {
      plan_text::append_lead(out_, row.location, row.name, mode_name(channel));
    } else {
      plan_text::append_lead(out_, row.location, names_.cell(row.name), mode_name(channel));
    }
    WrittenDecimal transmit_asked;
    if (channel.transmits) {
      transmit_asked = plan_text::append_side_line(out_, start, channel.transmit);
    } else {
      out_ += "TX ";
      append_right_cell(out_, no_transmit, mhz_width);
      out_ += '\n';
    }
    // The receive line's lead holds the channel's setting, under the name and mode.
    const bool has_setting = channel.board || channel.pass.mode != Mode::HighBand;
    const std::size_t receive_start = out_.size();
    out_.append(location_width + 1, ' ');
    append_left_cell(out_, per_channel_ && has_setting ? settings_.cell(channel) : "",
                     side_column - location_width - 1);
    const WrittenDecimal receive_asked =
        plan_text::append_side_line(out_, receive_start, channel.receive, transmit_asked);
    if (channel.transmits) {
      plan_text::append_links_lines(out_, text_, channel.transmit, transmit_asked);
    }
    plan_text::append_links_lines(out_, text_, channel.receive, receive_asked);
    add_step_line(out_, channel);
    add_warnings(out_, text_, warnings);
  }

  // No mode of the board takes it: its transmit frequency and why it has no chart.
  void no_mode(const PlanRow& row, const PassInputs& entries,
               const std::vector<ChannelWarning>& warnings) override {
    out_ += trimmed(lead(row, names_.cell(row.name), "-") + "TX " +
                    right_cell(ExactDecimal::from_shortest(entries.tx_mhz).to_string(), mhz_width) +
                    "  no mode") +
            "\n";
    add_warnings(out_, text_, warnings);
  }

  void finish(const PlanSummary& summary) override {
    out_ += "\n";
    summary_lines(summary, [this](std::string_view line) {
      out_ += line;
      out_ += '\n';
      drain(false);
    });
  }

 private:
  bool per_channel_;
  NameCells names_;
  SettingCells settings_;
  std::string text_;  // a line being made, kept for its room
};

}  // namespace

std::string plan_setting_line(const PlanSetting& checked) {
  if (checked.charted() == 0) return "no channel charted";
  if (!checked.board().empty()) {
    if (const std::optional<BoardWorking>& shared = checked.shared_board_setting())
      return board_line(*shared);
    return "board " + std::string(checked.board()) +
           ": mode, IF and step per channel, the IF and step under the name";
  }
  const std::optional<SettledPass>& shared = checked.shared_setting();
  return setting_line(shared) + (shared ? "" : ": IF and step under the name");
}

void summary_lines(const PlanSummary& summary, const SummaryLineSink& line) {
  std::string head = "SUMMARY: " + std::to_string(summary.charted()) + " channel" +
                     (summary.charted() == 1 ? "" : "s") + " charted";
  if (!summary.receive_only().empty()) {
    head += ", " + std::to_string(summary.receive_only().size()) + " receive only";
  }
  if (!summary.no_mode().empty()) {
    head += ", " + std::to_string(summary.no_mode().size()) + " in no mode of the board";
  }
  line(head);
  if (summary.charted() > 0) {
    line("  Synthesizer frequencies: check the lock voltage at these channels.");
    add_extremes(line, "transmit", summary.transmit());
    add_extremes(line, "receive", summary.receive());
  }
  std::string counts;
  for (const auto& [code, count] : summary.warning_counts()) {
    if (!counts.empty()) counts += ", ";
    counts += code + " " + std::to_string(count);
  }
  for (const std::string& text : wrapped("  Warnings: ", counts.empty() ? "none" : counts, 12)) {
    line(text);
  }
}

std::unique_ptr<PlanWriter> make_text_writer(const PaperHeading& paper, const PlanSetting& checked,
                                             PlanWriter::Sink sink, const Board* board) {
  return std::make_unique<TextWriter>(paper, checked, std::move(sink), board);
}

}  // namespace varn
