#include "app/formats/plan_sheet.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "app/formats/channel_text.hpp"
#include "app/formats/plan_formats.hpp"
#include "app/formats/printable_text.hpp"
#include "app/formats/setting_cells.hpp"
#include "app/formats/sheet_grid.hpp"
#include "app/formats/text_cell.hpp"
#include "app/formats/text_table.hpp"
#include "calc/board/board_channel.hpp"

namespace varn {

namespace {

// Where the channel lines put things, counted from column 1.
constexpr std::size_t location_width = 5;
constexpr std::size_t name_width = 10;
constexpr std::size_t mhz_width = 11;
constexpr std::size_t notes_width = 11;
// Location, name, side and frequency, each with a blank after it: where the grid starts.
constexpr std::size_t lead_width = location_width + 1 + name_width + 1 + 2 + 1 + mhz_width + 1;
// The last lines of every page are left blank, over the perforation.
constexpr std::size_t bottom_margin = 4;
constexpr std::size_t last_line = PlanSheet::page_lines - bottom_margin;

// The notes column: the codes that fit, and "+" where some had to be left out (the
// warnings in full follow the channels).
void append_notes_cell(std::string& out, std::string_view notes) {
  if (notes.size() <= notes_width) {
    out += notes;
    return;
  }
  std::string_view kept = notes.substr(0, notes_width - 1);
  const std::size_t blank = kept.rfind(' ');
  if (blank != std::string_view::npos && notes[notes_width - 1] != ' ')
    kept = kept.substr(0, blank);
  out += kept;
  out += '+';
}

// The lines a side takes: one for each line of its links, one without them.
std::size_t side_line_count(const SheetSide& side, const LinkGrid& grid) {
  return side.exists ? grid.lines().size() : 1;
}

}  // namespace

// `location` and `name` lead the transmit line; the receive line leads with the
// channel's setting under the name, when it has one of its own. Further lines of
// links lead with blanks; the box and the notes stand on the first.
void PlanSheet::side_lines(std::string_view location, std::string_view name,
                           const SheetSide& side) {
  if (!plain_side_line(location, name, side)) general_side_line(location, name, side);
  const std::vector<GridLine>& lines = grid_.lines();
  if (!side.exists) return;
  for (std::size_t j = 1; j < lines.size(); ++j) {
    const std::size_t next = out_.size();
    out_.append(lead_width, ' ');
    append_grid_marks(out_, side.links, lines[j]);
    end_line(next);
  }
}

namespace {

// A text that is set into its cell byte for byte: printable ASCII, a column a byte.
bool is_plain(std::string_view text, std::size_t width) {
  return text.size() <= width && is_printable_text(text);
}

void set_left(char* cell, std::string_view text) { std::copy(text.begin(), text.end(), cell); }
void set_right(char* cell, std::string_view text, std::size_t width) {
  std::copy(text.begin(), text.end(), cell + width - text.size());
}

}  // namespace

// The first line of a side whose texts all fit their cells as printable ASCII (nearly
// every one): a line of blanks to the end of the grid, each text copied to its place.
// False, with nothing written, for any other.
bool PlanSheet::plain_side_line(std::string_view location, std::string_view name,
                                const SheetSide& side) {
  const bool lead_setting = location.empty() && !name.empty();
  // The location is a number's digits (or none), printable as it stands.
  if (!side.exists || location.size() > location_width ||
      !is_plain(name, lead_setting ? PlanSheet::setting_width : name_width) ||
      !is_plain(side.side, 2) || !is_plain(side.mhz, mhz_width)) {
    return false;
  }
  const std::size_t start = out_.size();
  out_.append(lead_width + grid_.width(), ' ');
  char* const line = out_.data() + start;
  if (lead_setting) {
    set_left(line + 2, name);
  } else {
    set_right(line, location, location_width);
    set_left(line + location_width + 1, name);
  }
  char* const side_cell = line + location_width + 1 + name_width + 1;
  set_left(side_cell, side.side);
  set_right(side_cell + 3, side.mhz, mhz_width);
  if (!grid_.lines().empty()) set_grid_marks(line + lead_width, side.links, grid_.lines().front());
  // The blank before the notes only where there are notes: the line ends without blanks.
  out_ += " [ ]";
  if (!side.notes.empty()) {
    out_ += ' ';
    append_notes_cell(out_, side.notes);
  }
  end_line(start);
  return true;
}

// The first line of a side, each text cut or blanked as its cell needs.
void PlanSheet::general_side_line(std::string_view location, std::string_view name,
                                  const SheetSide& side) {
  const std::size_t start = out_.size();
  if (location.empty() && !name.empty()) {
    out_ += "  ";
    append_left_cell(out_, name, PlanSheet::setting_width);
  } else {
    append_right_cell(out_, location, location_width);
    out_ += ' ';
    append_left_cell(out_, name, name_width);
  }
  out_ += ' ';
  append_left_cell(out_, side.side, 2);
  out_ += ' ';
  if (!side.exists) {
    out_.append(mhz_width, ' ');
    out_ += ' ';
    out_ += no_transmit;
    end_line(start);
    return;
  }
  append_right_cell(out_, side.mhz, mhz_width);
  out_ += ' ';
  const std::vector<GridLine>& lines = grid_.lines();
  const std::size_t marks = out_.size();
  if (!lines.empty()) append_grid_marks(out_, side.links, lines.front());
  out_.append(grid_.width() - (out_.size() - marks), ' ');
  out_ += " [ ] ";
  append_notes_cell(out_, side.notes);
  end_line(start);
}

namespace {

// A path too long for the line keeps its end, where the file's name is.
std::string path_line(std::string_view path) {
  std::string line = "FILE " + std::string(path);
  if (line.size() <= PlanSheet::width) return line;
  return "FILE ~" + std::string(path.substr(path.size() - (PlanSheet::width - 6)));
}

}  // namespace

PlanSheet::PlanSheet(SheetHead head, std::string& out)
    : head_(std::move(head)),
      grid_(head_.columns),
      out_(out),
      names_(name_width),
      path_line_(head_.paper.source_path.empty() ? "" : path_line(head_.paper.source_path)) {}

void PlanSheet::line(std::string_view text) {
  const std::size_t start = out_.size();
  out_ += text;
  end_line(start);
}

void PlanSheet::end_line(std::size_t start) {
  // Cut at a character, not a byte: a name may hold letters of several bytes.
  if (out_.size() - start > width) {
    const std::string cut = left_cell(std::string_view(out_).substr(start), width);
    out_.resize(start);
    out_ += cut;
  }
  while (out_.size() > start && out_.back() == ' ') out_.pop_back();
  out_ += '\n';
  ++line_on_page_;
}

void PlanSheet::start_page(bool channel_columns) {
  while (page_ > 0 && line_on_page_ < page_lines) line("");
  ++page_;
  line_on_page_ = 0;
  channel_columns_ = channel_columns;
  names_.new_page();
  std::array<char, 24> digits{};
  const char* const digits_end =
      std::to_chars(digits.data(), digits.data() + digits.size(), page_).ptr;
  const std::string_view number(digits.data(),
                                static_cast<std::size_t>(digits_end - digits.data()));
  if (number.size() != title_digits_) {
    title_head_ = page_title_head("VARN CHANNEL PLAN  " + head_.paper.source, head_.paper.date,
                                  number.size(), width);
    title_digits_ = number.size();
  }
  const std::size_t title_start = out_.size();
  out_ += title_head_;
  out_ += number;
  end_line(title_start);
  line(path_line_);
  line(head_.setting);
  if (channel_columns) {
    column_heading();
  } else {
    line("");
    line("");
    line("");
  }
}

// Every page repeats the heading of the columns' links: it is made once for them.
void PlanSheet::column_heading() {
  if (!heading_.empty()) {
    out_ += heading_;
    line_on_page_ += heading_lines_;
    return;
  }
  const std::size_t start = out_.size();
  const std::size_t first_line = line_on_page_;
  write_column_heading();
  heading_.assign(out_, start);
  heading_lines_ = line_on_page_ - first_line;
}

// The titles of the columns and the links' headings, each line of links' own (the
// second's and after marked LINE 2 ...), then a rule.
void PlanSheet::write_column_heading() {
  // The same cells as a channel line, so that every title stands over its column.
  const std::string lead =
      right_cell("LOC", location_width) + ' ' + left_cell("NAME", name_width) + ' ' + "  " + ' ';
  for (std::size_t j = 0; j < grid_.lines().size(); ++j) {
    const std::vector<std::string> rows = grid_heading(grid_, j);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (r > 0) {
        line(std::string(lead_width, ' ') + rows[r]);
      } else if (j == 0) {
        line(lead + right_cell("MHZ", mhz_width) + ' ' + left_cell(rows[r], grid_.width()) +
             "  OK " + "NOTES");
      } else {
        line(std::string(lead.size(), ' ') +
             right_cell("LINE " + std::to_string(j + 1), mhz_width) + ' ' + rows[r]);
      }
    }
  }
  line(std::string(width, '-'));
}

void PlanSheet::add_channel(std::int64_t location, std::string_view name, const SheetSide& transmit,
                            const SheetSide& receive, std::string_view setting) {
  const bool new_columns = !grid_.fits(receive.links);
  if (new_columns) {
    grid_ = LinkGrid(receive.links);
    heading_.clear();
  }
  const std::size_t lines = side_line_count(transmit, grid_) + side_line_count(receive, grid_);
  const std::size_t heading = new_columns ? grid_.heading_rows() + 1 : 0;
  if (page_ == 0 || !channel_columns_ || line_on_page_ + heading + lines > last_line) {
    start_page(true);
  } else if (new_columns) {
    column_heading();
  }
  std::array<char, 24> digits{};
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), location).ptr;
  const std::string_view location_text(digits.data(),
                                       static_cast<std::size_t>(end - digits.data()));
  // A name that fits is its own cell: no cut of it to look up.
  if (name.size() <= name_width) {
    side_lines(location_text, name, transmit);
  } else {
    side_lines(location_text, names_.cell(name), transmit);
  }
  side_lines("", setting, receive);
}

void PlanSheet::add_text(std::string_view text) {
  if (page_ == 0 || line_on_page_ + 1 > last_line) start_page(false);
  line(text);
}

void PlanSheet::finish() {
  if (page_ == 0) start_page(true);  // an empty plan still gets its page
  while (line_on_page_ < page_lines) line("");
}

// The sheet format of `varn plan`: the worksheet, then the summary and every warning
// in full, on the same pages.

namespace {

// The codes of one side's warnings; those about the entries stand on the transmit line.
void add_notes(std::string& out, const std::vector<ChannelWarning>& warnings, Side side) {
  for (const ChannelWarning& warning : warnings) {
    const Side about = warning.side.value_or(Side::Transmit);
    if (about != side) continue;
    if (!out.empty()) out += ' ';
    out += warning.code;
  }
}

// A side into `out`, whose texts keep their room from row to row. `same_mhz`, where
// given, is the side whose text of the same frequency asked is copied (a simplex
// channel's receive side takes its transmit side's).
void fill_sheet_side(SheetSide& out, const ChannelSide& side,
                     const std::vector<ChannelWarning>& warnings,
                     const SheetSide* same_mhz = nullptr) {
  out.side = side.side == Side::Transmit ? "TX" : "RX";
  if (same_mhz != nullptr) {
    out.mhz = same_mhz->mhz;
  } else {
    out.mhz.clear();
    side.asked_mhz.append_to(out.mhz);
  }
  out.links = side.links;
  out.notes.clear();
  add_notes(out.notes, warnings, side.side);
  out.exists = true;
}

SheetHead sheet_head(const PaperHeading& paper, const PlanSetting& checked, const Board* board) {
  SheetHead head{paper, plan_setting_line(checked)};
  if (board != nullptr) head.columns = mode_links(board->modes.front());
  return head;
}

class SheetWriter : public PlanWriter {
 public:
  SheetWriter(const PaperHeading& paper, const PlanSetting& checked, Sink sink, const Board* board,
              const SpillMaker& spill)
      : PlanWriter(std::move(sink)),
        per_channel_(!checked.shared()),
        sheet_(sheet_head(paper, checked, board), out_),
        tail_(PlanSheet::width, spill),
        settings_(PlanSheet::setting_width) {}

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    // A side that does not transmit shows none of its texts: only its name is set.
    if (channel.transmits) {
      fill_sheet_side(transmit_, channel.transmit, warnings);
    } else {
      transmit_.side = "TX";
      transmit_.exists = false;
    }
    const bool simplex =
        channel.transmits && channel.receive.asked_mhz == channel.transmit.asked_mhz;
    fill_sheet_side(receive_, channel.receive, warnings, simplex ? &transmit_ : nullptr);
    sheet_.add_channel(row.location, row.name, transmit_, receive_,
                       per_channel_ ? settings_.cell(channel) : std::string_view());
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
  SettingCells settings_;
  SheetSide transmit_;  // a row's sides, kept for their texts' room
  SheetSide receive_;
};

}  // namespace

void SheetTail::note(const PlanRow& row, const std::vector<ChannelWarning>& warnings) {
  if (warnings.empty()) return;
  std::array<char, 24> digits{};
  const char* const digits_end =
      std::to_chars(digits.data(), digits.data() + digits.size(), row.location).ptr;
  lead_.assign("  ");
  lead_.append(digits.data(), static_cast<std::size_t>(digits_end - digits.data()));
  lead_ += ' ';
  const std::string_view head = lead_;
  for (const ChannelWarning& warning : warnings) {
    text_.clear();
    append_warning_text(text_, warning);
    // A line end of the text's own would pass for one of the wrapping's.
    if (text_.find('\n') != std::string::npos) {
      for (const std::string& line : wrapped(head, text_, head.size() + 2, width_)) {
        notes_.push_back(line);
      }
      continue;
    }
    lines_.clear();
    append_wrapped_text(lines_, head, text_, head.size() + 2, width_);
    // A line each, without its line end.
    for (std::string_view rest = lines_; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      line_.assign(rest.substr(0, end));
      notes_.push_back(line_);
      rest.remove_prefix(end + 1);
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
                                              PlanWriter::Sink sink, const SpillMaker& spill,
                                              const Board* board) {
  return std::make_unique<SheetWriter>(paper, checked, std::move(sink), board, spill);
}

}  // namespace varn
