#pragma once
// The sheets as PDF pages, drawn with cairo: each link as the board shows it, a row of
// pads per side (a filled pad where the link is open, a ring where it stays closed),
// so that the links to cut are seen at a glance, not read. Every page carries its
// heading and "page x of y"; the text is real text, so that a search for a channel's
// name or frequency finds it. Only this folder knows cairo.
//
// The pads of a side stand in lines as the text sheets' grid does (link_grid.hpp): at
// most 16 a line, a side with more going on over further lines, each line headed by
// the names of its links (the second's and after marked LINE 2 ...). A channel whose
// links are others than those the columns were last headed with (another mode of the
// board) gets their headings first.
//
// The same layout runs without drawing, to count the pages a document will have:
// the heading of page 1 already says how many there are.
//
// Page (points, from the top left):
//   title  . . . . . . . . . . . . . . . . . . . . . . . . . page 1 of 3
//   file, date
//   setting
//   LOC NAME        SIDE   MHZ  N                       A             OK  NOTES
//                                9 8 7 6 5 4 3 2 1 0    5 4 3 2 1 0
//   ------------------------------------------------------------------------
//     1 Simplex     TX  146.52  ● ○ ● ● ○ ● ● ● ○ ○    ○ ● ● ○ ○ ○    □

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/link_grid.hpp"
#include "calc/links/side_links.hpp"

namespace varn {

struct PaperSize {
  std::string_view name;  // "a4", "letter"
  double width_pt = 0;    // 1/72 inch
  double height_pt = 0;
};

// ISO A4, 210 x 297 mm; US Letter, 8.5 x 11 inches.
inline constexpr PaperSize a4_paper{"a4", 595.2756, 841.8898};
inline constexpr PaperSize letter_paper{"letter", 612, 792};

// "a4" or "letter", in either case; none for any other name.
[[nodiscard]] std::optional<PaperSize> paper_named(std::string_view name);

// One row of a channel: a side's pads, or what a check says about them.
struct PadRow {
  std::string label;  // "TX", "board now", "change"
  std::string mhz;    // the frequency asked, or empty
  SideLinks links;
  // Empty: pads. Otherwise a letter per link drawn where its pad stands ("O" to open,
  // "C" to close, " " nothing), as check's change line.
  std::string letters;
  bool box = true;   // a box to tick
  std::string note;  // after the box: the warning codes, what the links give
};

struct PdfHead {
  std::string title;       // "VARN CHANNEL PLAN  radio.csv"
  std::string source;      // the file's path, or empty
  std::string date;        // ISO 8601
  std::string setting;     // the mode line
  SideLinks columns;       // the links that head the pad columns until a channel's own do
  bool named_rows = true;  // channels with a location and a name (a plan's), heads LOC NAME
};

// Where the layout puts a pad: for tests that look at the drawn page.
struct PadPlace {
  std::size_t page = 0;  // from 0
  double x_pt = 0;       // the pad's centre
  double y_pt = 0;
};

class PdfSheet {
 public:
  using Sink = std::function<void(std::string_view)>;

  // Draws into `sink`, with `total_pages` in each page's heading; an empty sink only
  // lays the pages out, to count them.
  PdfSheet(PaperSize paper, PdfHead head, std::size_t total_pages, Sink sink);
  PdfSheet(const PdfSheet&) = delete;
  PdfSheet& operator=(const PdfSheet&) = delete;
  ~PdfSheet();

  // A channel's rows, kept together on one page, led by its location and name, and
  // under the name `under_name` (the channel's own setting) in small type. Every row
  // with pads has the same links' names (a channel's sides, its board as it is).
  void add_channel(std::string_view location, std::string_view name,
                   const std::vector<PadRow>& rows, std::string_view under_name = {});
  // A line of text after the channels (the summary, the warnings), in a fixed-width
  // face so that its columns stay.
  void add_text(std::string_view text);
  // Ends the last page and the document; nothing is added after this.
  void finish();

  [[nodiscard]] std::size_t pages() const noexcept { return page_; }
  // The centre of each pad of the rows added so far, row by row.
  [[nodiscard]] const std::vector<std::vector<PadPlace>>& pad_places() const noexcept {
    return pads_;
  }

 private:
  struct Drawing;

  void start_page(bool columns);
  void end_page();
  void room_for(double height, bool columns);
  [[nodiscard]] double columns_height() const;
  double draw_columns(double baseline);
  [[nodiscard]] double grid_end() const;
  [[nodiscard]] double pads_end(const PadRow& row) const;
  void draw_row(const PadRow& row, double baseline);

  PaperSize paper_;
  PdfHead head_;
  LinkGrid grid_;  // the links the columns were last headed with
  std::size_t total_pages_;
  std::unique_ptr<Drawing> drawing_;  // none while only counting
  std::size_t page_ = 0;
  double y_ = 0;  // the next baseline on the page
  bool page_open_ = false;
  std::vector<std::vector<PadPlace>> pads_;
};

}  // namespace varn
