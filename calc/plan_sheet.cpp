#include "calc/plan_sheet.hpp"

#include <algorithm>

#include "calc/text_cell.hpp"

namespace varn {

namespace {

// Where the channel lines put things, counted from column 1.
constexpr std::size_t location_width = 5;
constexpr std::size_t name_width = 10;
constexpr std::size_t mhz_width = 11;
constexpr std::size_t notes_width = 11;
constexpr std::size_t header_lines = 5;  // title, blank, two column headers, rule
// The last lines of every page are left blank, over the perforation.
constexpr std::size_t bottom_margin = 5;
constexpr std::size_t body_lines = PlanSheet::page_lines - header_lines - bottom_margin;
static_assert(body_lines % 2 == 0, "a channel's two lines must fit on one page");

std::string marks(const BitString& bits) {
  std::string out;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (i > 0) out += ' ';
    out += bits[i] == '1' ? 'X' : '.';
  }
  return out;
}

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

std::string side_line(std::string_view location, std::string_view name, const SheetSide& side) {
  std::string out = right_cell(location, location_width) + ' ' + left_cell(name, name_width) + ' ' +
                    left_cell(side.side, 2) + ' ' + right_cell(side.mhz, mhz_width) + ' ' +
                    marks(side.n_bits) + "  " + marks(side.a_bits) + " [ ] " +
                    notes_cell(side.notes);
  return out;
}

}  // namespace

PlanSheet::PlanSheet(std::string_view title, std::string& out) : title_(title), out_(out) {}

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
  const std::string page = "PAGE " + std::to_string(page_);
  const std::string head = "VARN CHANNEL PLAN  " + title_;
  const std::size_t room = width - page.size() - 1;
  line(left_cell(head, room) + ' ' + page);
  line("");
  if (channel_columns) {
    // The same cells as a channel line, so that every title stands over its column.
    const std::string lead =
        right_cell("LOC", location_width) + ' ' + left_cell("NAME", name_width) + ' ' + "  " + ' ';
    line(lead + right_cell("MHZ", mhz_width) + ' ' + left_cell("N", 19) + "  " +
         left_cell("A", 11) + "  OK " + "NOTES");
    line(std::string(lead.size() + mhz_width + 1, ' ') + "9 8 7 6 5 4 3 2 1 0  5 4 3 2 1 0");
    line(std::string(width, '-'));
  } else {
    line("");
    line("");
    line("");
  }
}

void PlanSheet::add_channel(std::int64_t location, std::string_view name, const SheetSide& transmit,
                            const SheetSide& receive) {
  if (page_ == 0 || line_on_page_ + 2 > header_lines + body_lines) start_page(true);
  line(side_line(std::to_string(location), name, transmit));
  line(side_line("", "", receive));
}

void PlanSheet::add_text(std::string_view text) {
  if (page_ == 0 || line_on_page_ + 1 > header_lines + body_lines) start_page(false);
  line(std::string(text));
}

void PlanSheet::finish() {
  if (page_ == 0) start_page(true);  // an empty plan still gets its page
  while (line_on_page_ < page_lines) line("");
}

}  // namespace varn
