#pragma once
// Rows of cells in columns, each as wide as its widest cell, two blanks between
// columns and none at the end of a line: the human tables of the subcommands. No
// line passes 80 columns, whatever the values: a table that would is written
// otherwise (see below), and a long word is wrapped.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

using TextRow = std::vector<std::string>;

constexpr std::size_t line_width = 80;

// Rows without a heading. Too wide a table becomes, for each row, its first cell on a
// line and each later cell on a line of its own, indented by two blanks; all wrapped.
[[nodiscard]] std::string text_table(const std::vector<TextRow>& rows);
// `rows` under the column heads `head`. Too wide a table becomes one block per row:
// its first cell on a line, then a line "  head  value" per later cell, a long value
// wrapped under itself.
[[nodiscard]] std::string text_table(const TextRow& head, const std::vector<TextRow>& rows);

// `text` broken at blanks into lines of at most `width` columns, the first starting
// with `first`, the others with `indent` blanks; a word longer than a line is cut
// across lines.
[[nodiscard]] std::vector<std::string> wrapped(std::string_view first, std::string_view text,
                                               std::size_t indent, std::size_t width = line_width);
// The same for a text that comes in pieces (a list of any length): each line is handed
// on as soon as it is full, so that only the line being filled is held. A word may
// run over pieces; it ends at a blank or at finish().
class LineWrapper {
 public:
  using LineSink = std::function<void(std::string line)>;
  LineWrapper(std::string_view first, std::size_t indent, LineSink sink,
              std::size_t width = line_width);

  void add(std::string_view text);
  // The last line, with its trailing blanks removed.
  void finish();

 private:
  void place(std::string_view word);
  // The full line to the sink, and a new one begun at the indent.
  void next_line();

  std::size_t indent_;
  std::size_t width_;
  LineSink sink_;
  std::string line_;
  bool line_has_word_ = false;
  std::string word_;  // the word being read, until its blank
};

// The lines of wrapped(), each ended by a line feed.
[[nodiscard]] std::string wrapped_text(std::string_view first, std::string_view text,
                                       std::size_t indent);
// The same lines at the end of `out`, made in place.
void append_wrapped_text(std::string& out, std::string_view first, std::string_view text,
                         std::size_t indent, std::size_t width = line_width);

}  // namespace varn
