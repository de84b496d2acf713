#pragma once
// The bench worksheet of a channel plan: 80 columns, one line per channel side with a
// column per link, N9 to N0 and A5 to A0, marked X where the link is open and . where
// it stays closed, a box to tick and the side's warning codes. It is paged for
// continuous paper: every page is exactly 66 lines, headed by the plan's title and
// its page number, and a channel's two lines never part at a page break.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/links/bit_string.hpp"

namespace varn {

struct SheetSide {
  std::string_view side;  // "TX" or "RX"
  std::string mhz;        // the frequency asked, as the number format writes it
  BitString n_bits;       // N9 first
  BitString a_bits;       // A5 first
  std::string notes;      // warning codes, blank-separated
};

class PlanSheet {
 public:
  static constexpr std::size_t width = 80;
  static constexpr std::size_t page_lines = 66;

  // Appends to `out`, LF line ends.
  PlanSheet(std::string_view title, std::string& out);

  void add_channel(std::int64_t location, std::string_view name, const SheetSide& transmit,
                   const SheetSide& receive);
  // A line of text after the channels (the summary), cut at the width.
  void add_text(std::string_view text);
  // Fills the last page; the sheet takes nothing after this.
  void finish();

 private:
  void start_page(bool channel_columns);
  void line(std::string text);

  std::string title_;
  std::string& out_;
  std::size_t page_ = 0;
  std::size_t line_on_page_ = 0;  // lines of the current page written so far
  bool channel_columns_ = true;
};

}  // namespace varn
