// The text format of `varn plan` and the summary lines it shares with the sheet.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/formats/channel_text.hpp"
#include "app/formats/joined_names.hpp"
#include "app/formats/name_cells.hpp"
#include "app/formats/number_text.hpp"
#include "app/formats/plan_formats.hpp"
#include "app/formats/setting_cells.hpp"
#include "app/formats/text_cell.hpp"
#include "app/formats/text_table.hpp"
#include "calc/links/exact_decimal.hpp"

namespace varn {

namespace {

constexpr std::size_t location_width = 5;
constexpr std::size_t name_width = 16;
constexpr std::size_t mode_width = 8;
// The longest frequency a plan holds in the number format: "-999999.9999999999".
constexpr std::size_t mhz_width = 18;
constexpr std::size_t warning_indent = 6;
constexpr std::size_t synth_width = 12;
// A warning's lead: the indent, then its mark.
constexpr std::string_view warning_lead = "      ! ";
static_assert(warning_lead.size() == warning_indent + 2);

std::string right(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text)
                              : std::string(width - text.size(), ' ') + std::string(text);
}

std::string left(std::string_view text, std::size_t width) { return left_cell(text, width); }

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A decimal as right_cell sets it, after the `width` blanks of its cell that the text
// already ends in: its text is printable ASCII, a column a byte, so it is written after
// them (copied from `written` where that is the same decimal's) and moved left over
// those it does not leave.
WrittenDecimal append_right_decimal(std::string& out, const ExactDecimal& value, std::size_t width,
                                    const WrittenDecimal& written) {
  const std::size_t cell_end = out.size();
  append_decimal(out, value, written);
  const std::size_t size = out.size() - cell_end;
  char* const text = out.data() + cell_end;
  if (size <= width) {
    std::memmove(text - size, text, size);
    out.resize(cell_end);
    return {&value, cell_end - size, size};
  }
  std::memmove(text - width, text, width - 1);
  out.resize(cell_end);
  out.back() = '~';
  return {};
}

// A side line's word and the blanks of its frequency's cell, in one piece.
constexpr std::string_view transmit_head = "TX                   ";
constexpr std::string_view receive_head = "RX                   ";
static_assert(transmit_head.size() == 3 + mhz_width && receive_head.size() == 3 + mhz_width);

// Where the side columns start: after location, name and mode.
constexpr std::size_t side_column = location_width + 1 + name_width + 1 + mode_width + 1;

// Each line of a channel straight into the text, without its trailing blanks: a
// plan's text is written at the speed of its pieces. The line's lead is in place from
// `start` on.
// The answer tells where the asked frequency's text stands.
// `before` is where the other side's asked frequency stands, if it does: the same
// decimal on both sides (a simplex channel) is copied.
WrittenDecimal add_side_line(std::string& out, std::size_t start, const ChannelSide& side,
                             const WrittenDecimal& before = {}) {
  if (side.side == Side::Transmit) {
    out += transmit_head;
  } else {
    out += receive_head;
  }
  const WrittenDecimal asked = append_right_decimal(out, side.asked_mhz, mhz_width, before);
  out += "  ";
  out += side.links.n().digits.view();
  out += ' ';
  out += side.links.a().digits.view();
  while (out.size() > start && out.back() == ' ') out.pop_back();
  out += '\n';
  return asked;
}

// What the links give, and which they are. Nearly every side's line fits and has link
// names without blanks: that line is made in place, as the wrapping would give it;
// any other is made in `text` (room for the line) and wrapped.
// A channel on its raster gives what was asked: the side line's text of it is copied.
void add_links_lines(std::string& out, std::string& text, const ChannelSide& side,
                     const WrittenDecimal& asked) {
  const std::size_t start = out.size();
  out.append(warning_indent, ' ');
  out += side.side == Side::Transmit ? "TX gives " : "RX gives ";
  append_decimal(out, side.achieved_mhz, asked);
  out += " MHz, open ";
  const bool no_empty_name = std::none_of(side.open.begin(), side.open.end(),
                                          [](std::string_view name) { return name.empty(); });
  const std::size_t names = out.size();
  const bool single_blanks =
      append_joined_unless(out, side.open, ' ', '\0', [](char c) { return c == ' '; });
  if (!single_blanks) append_joined(out, side.open, ' ');
  if (out.size() == names) out += "none";
  if (single_blanks && no_empty_name && out.size() - start <= line_width) {
    out += '\n';
    return;
  }
  text.assign(out, start + warning_indent);
  out.resize(start);
  append_wrapped_text(out, std::string_view(warning_lead).substr(0, warning_indent), text,
                      warning_indent + 3);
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

// Location, name and mode: the lead of a channel's first line.
void add_lead(std::string& out, const PlanRow& row, std::string_view name, std::string_view mode) {
  const std::size_t at = out.size();
  append_integer(out, row.location);
  const std::size_t size = out.size() - at;
  if (size < location_width) out.insert(at, location_width - size, ' ');
  out += ' ';
  append_left_cell(out, name, name_width);
  out += ' ';
  append_left_cell(out, mode, mode_width);
  out += ' ';
}

std::string lead(const PlanRow& row, std::string_view name, std::string_view mode) {
  std::string out;
  add_lead(out, row, name, mode);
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
      add_lead(out_, row, row.name, mode_name(channel));
    } else {
      add_lead(out_, row, names_.cell(row.name), mode_name(channel));
    }
    WrittenDecimal transmit_asked;
    if (channel.transmits) {
      transmit_asked = add_side_line(out_, start, channel.transmit);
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
        add_side_line(out_, receive_start, channel.receive, transmit_asked);
    if (channel.transmits) add_links_lines(out_, text_, channel.transmit, transmit_asked);
    add_links_lines(out_, text_, channel.receive, receive_asked);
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
