#pragma once
// The bench worksheet of a channel plan: 80 columns, one line per channel side with a
// column per link, N9 to N0 and A5 to A0 (or the board's own links), marked X where
// the link is open and . where it stays closed (as the side's links say), a box to tick
// and the side's warning codes; a side with more links than a line holds goes on over
// further lines (link_grid.hpp). It is paged for continuous paper: every page is
// exactly 66 lines, headed by the plan's file, the date, the page number, the setting
// the channels were worked out with and the links' headings, and a channel's lines
// never part at a page break. A channel whose links are others than those the columns
// were last headed with (another mode of the board) gets their headings first. Names
// too long for their column are cut with a mark, and no two print alike on one page.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/link_grid.hpp"
#include "app/formats/name_cells.hpp"
#include "app/formats/paper_heading.hpp"
#include "calc/links/side_links.hpp"
#include "calc/plan/channel_plan.hpp"
#include "calc/plan/spilled_list.hpp"

namespace varn {

struct SheetSide {
  std::string_view side;  // "TX" or "RX"
  std::string mhz;        // the frequency asked, as the number format writes it
  SideLinks links;        // N9 first, then A5 first
  std::string notes;      // warning codes, blank-separated
  bool exists = true;     // false: the transmit side of a channel that does not transmit
};

struct SheetHead {
  PaperHeading paper;
  std::string setting;  // setting_line(): shared, or given per channel
  // The links a page without channels heads its columns with (a board's first mode's).
  SideLinks columns = SideLinks::of_dialogue(BitString("0000000000"), BitString("000000"));
};

class PlanSheet {
 public:
  static constexpr std::size_t width = 80;
  static constexpr std::size_t page_lines = 66;
  // What a channel's setting gets, under its location and name.
  static constexpr std::size_t setting_width = 14;

  // Appends to `out`, LF line ends.
  PlanSheet(SheetHead head, std::string& out);

  // `setting` (setting_cell(), or empty when the plan shares one) stands on the
  // receive line, under the location and the name.
  void add_channel(std::int64_t location, std::string_view name, const SheetSide& transmit,
                   const SheetSide& receive, std::string_view setting = {});
  // A line of text after the channels (the summary), cut at the width.
  void add_text(std::string_view text);
  // Fills the last page; the sheet takes nothing after this.
  void finish();

 private:
  void start_page(bool channel_columns);
  void column_heading();
  void write_column_heading();
  void side_lines(std::string_view location, std::string_view name, const SheetSide& side);
  [[nodiscard]] bool plain_side_line(std::string_view location, std::string_view name,
                                     const SheetSide& side);
  void general_side_line(std::string_view location, std::string_view name, const SheetSide& side);
  void line(std::string_view text);
  // The line that begins at `start` of the output ends there: cut at the width, without
  // its trailing blanks.
  void end_line(std::size_t start);

  SheetHead head_;
  LinkGrid grid_;        // the links the columns were last headed with
  std::string heading_;  // the lines of their heading, once written
  std::size_t heading_lines_ = 0;
  std::string& out_;
  NameCells names_;
  // A page's first line up to its number, for numbers of title_digits_ digits; the
  // second line; both the same on every page.
  std::string title_head_;
  std::size_t title_digits_ = 0;
  std::string path_line_;
  std::size_t page_ = 0;
  std::size_t line_on_page_ = 0;  // lines of the current page written so far
  bool channel_columns_ = true;
};

// The sheets' last section, the text's and the PDF's: the summary and every warning in
// full, gathered while the channels are written (the notes alone are held, a line
// each, not the sheet; beyond 64 KiB of them in `spill`, see spilled_list.hpp).
class SheetTail {
 public:
  explicit SheetTail(std::size_t width, const SpillMaker& spill = {})
      : width_(width), notes_(spill) {}
  void note(const PlanRow& row, const std::vector<ChannelWarning>& warnings);
  // Each line to `line`, `after_line` after each line of the summary and the notes.
  void write(const PlanSummary& summary, const std::function<void(std::string_view)>& line,
             const std::function<void()>& after_line) const;

 private:
  std::size_t width_;
  SpilledList<std::string, TextCodec> notes_;
  // Room for a row's lead, a warning's text, its lines and one of them, kept between
  // notes.
  std::string lead_;
  std::string text_;
  std::string lines_;
  std::string line_;
};

}  // namespace varn
