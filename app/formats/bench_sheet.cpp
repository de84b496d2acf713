/*
 * Lays out fixed-width sheets for one channel and joins them into pages of equal length. Both
 * sheets write through SheetPages, which turns the page when the current one is full and hands
 * over the whole text at finish. chart_sheet prints the links with the frequency they give, while
 * check_sheet sets them beside what the board has now. The row helpers share their column widths,
 * so their grids line up.
 */
#include "app/formats/bench_sheet.hpp"

#include <vector>

#include "app/formats/channel_text.hpp"
#include "app/formats/sheet_grid.hpp"
#include "app/formats/text_cell.hpp"
#include "app/formats/text_table.hpp"
#include "calc/links/link_names.hpp"

namespace varn {

namespace {

constexpr std::size_t width = 80;
constexpr std::size_t page_lines = 66;
// Lines at the foot of a page left blank, over the perforation, as on the plan's sheet.
constexpr std::size_t bottom_margin = 4;
constexpr std::size_t label_width = 4;
constexpr std::size_t mhz_width = 12;

// Lines into pages of 66, each headed by the title line.
class SheetPages {
 public:
  SheetPages(std::string title, std::string date)
      : title_(std::move(title)), date_(std::move(date)) {}

  void line(std::string text) {
    // The title counts as a line: with 61 lines of text it makes 62, and the next call finds 62 +
    // 4 >= 66 and turns the page. A count of 0 means that no page has been started.
    if (line_on_page_ == 0 || line_on_page_ + bottom_margin >= page_lines) new_page();
    add(std::move(text));
  }
  void lines(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) line(text);
  }
  std::string finish() {
    // A sheet without text still gets one titled page. The text is moved out below, so finish has
    // to be the last call on the object.
    if (line_on_page_ == 0) new_page();
    while (line_on_page_ < page_lines) add("");
    return std::move(out_);
  }

 private:
  // Fills the old page to 66 lines before the count returns to 0; without the page_ > 0 test, 66
  // blank lines would come before the first title. The title goes through add, since line would
  // call new_page again without end.
  void new_page() {
    while (page_ > 0 && line_on_page_ < page_lines) add("");
    ++page_;
    line_on_page_ = 0;
    add(page_title_line(title_, date_, page_, width));
  }
  void add(std::string text) {
    // Cut before trimming: a line cut just after a blank would otherwise end in that blank.
    if (text.size() > width) text.resize(width);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out_ += text;
    out_ += '\n';
    ++line_on_page_;
  }

  std::string title_;
  std::string date_;
  std::string out_;
  std::size_t page_ = 0;
  std::size_t line_on_page_ = 0;
};

std::string label(const ChannelSide& side) { return side.side == Side::Transmit ? "TX" : "RX"; }

// Label 4, frequency 12 and 2 blanks: the grid starts after 18 columns, as in sub_lead and both
// heading lines.
std::string lead(std::string_view label_text, std::string_view mhz) {
  return left_cell(label_text, label_width) + right_cell(mhz, mhz_width) + "  ";
}

// The lead of a line under a side's own.
std::string sub_lead(std::string_view what) {
  return left_cell("  " + std::string(what), label_width + mhz_width) + "  ";
}

// The heading of the sheet and of its grid, and a line per side.
void grid_head(SheetPages& pages, const Channel& channel, std::string_view last_column) {
  // The heading takes its shape from the transmit side alone, so the receive row fits under it
  // only while both sides have the same link layout.
  const SideLinks& links = channel.transmit.links;
  pages.line(setting_line(channel));
  pages.line("");
  pages.line(left_cell("SIDE", label_width) + right_cell("MHZ", mhz_width) + "  " +
             left_cell(grid_titles(links), grid_width(links)) + "  OK   " +
             std::string(last_column));
  pages.line(std::string(label_width + mhz_width + 2, ' ') + grid_digits(links));
  pages.line(std::string(width, '-'));
}

std::string side_line(const ChannelSide& side, std::string_view last) {
  return lead(label(side), side.asked_mhz.to_string()) + grid_marks(side.links) + "  [ ]  " +
         std::string(last);
}

// The warnings in full, wrapped.
void warning_block(SheetPages& pages, const std::vector<ChannelWarning>& warnings) {
  if (warnings.empty()) return;
  pages.line("");
  pages.line("WARNINGS");
  for (const ChannelWarning& warning : warnings)
    pages.lines(wrapped("  ", warning_text(warning), 4));
}

std::string title(std::string_view kind, const Channel& channel) {
  return std::string(kind) + "  " + channel_subject(channel);
}

}  // namespace

std::string channel_subject(const Channel& channel) {
  return channel.transmit.asked_mhz.to_string() + "/" + channel.receive.asked_mhz.to_string() +
         " MHz";
}

// Compares addresses, not values: the check has to refer to the sides of this very Channel object,
// and a side of a copy gets nullptr.
const CheckedSide* checked_side(const ChannelCheck& check, const ChannelSide& side) {
  for (const CheckedSide& s : check.sides) {
    if (s.side == &side) return &s;
  }
  return nullptr;
}

std::string check_words(const SideCheck& check) {
  std::string what = check.matches ? "matches" : "";
  if (!check.to_open.empty()) what += "open " + blank_separated(check.to_open);
  if (!check.to_close.empty()) {
    what += (what.empty() ? "" : ", ") + std::string("close ") + blank_separated(check.to_close);
  }
  return what;
}

std::string chart_sheet(const Channel& channel, std::string_view date) {
  SheetPages pages(title("VARN BENCH SHEET", channel), std::string(date));
  grid_head(pages, channel, "GIVES MHZ");
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    pages.line(side_line(*side, side->achieved_mhz.to_string()));
  }
  pages.line("");
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    pages.lines(wrapped(left_cell("open on " + std::string(side_name(side->side)), 18),
                        names_text(side->links.open_names()), 18));
  }
  warning_block(pages, channel.warnings);
  return pages.finish();
}

std::string check_sheet(const Channel& channel, const ChannelCheck& check, std::string_view date) {
  SheetPages pages(title("VARN BOARD CHECK", channel), std::string(date));
  grid_head(pages, channel, "BOARD");
  for (const ChannelSide* side : {&channel.transmit, &channel.receive}) {
    const CheckedSide* checked = checked_side(check, *side);
    // A side without a check keeps its row but has no board row to show.
    if (checked == nullptr) {
      pages.line(side_line(*side, "not checked"));
      continue;
    }
    pages.line(side_line(*side, checked->check.matches ? "matches" : "differs"));
    // Seven blanks stand where side_line has its box, which keeps this text in the last column.
    pages.line(sub_lead("board now") + grid_marks(checked->board) + "       gives " +
               checked->board_gives_mhz.to_string());
    if (!checked->check.matches) {
      pages.line(sub_lead("change") +
                 grid_changes(side->links, checked->check.to_open, checked->check.to_close));
    }
  }
  pages.line("");
  pages.line("O: open the link, C: close it again");
  for (const CheckedSide& s : check.sides) {
    pages.lines(wrapped(left_cell(side_name(s.side->side), 10), check_words(s.check), 10));
  }
  warning_block(pages, channel.warnings);
  return pages.finish();
}

}  // namespace varn
