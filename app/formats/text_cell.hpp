#pragma once
// A text set into a column of a fixed width, counted in characters of UTF-8 (a name
// from a channel list may hold "Ö"), so that the columns after it stay in line and a
// character is never cut in half. Other bytes count one column each; control
// characters (a line end inside a quoted name) become blanks.
// Example: left_cell("Tür 2, Nord", 6) is "Tür 2,", right_cell("7", 3) is "  7".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

// Whether a byte continues a character of UTF-8 begun before it.
[[nodiscard]] constexpr bool continues_character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// The columns a text takes: its characters.
[[nodiscard]] std::size_t text_columns(std::string_view text);
// Its characters, each as its bytes.
[[nodiscard]] std::vector<std::string_view> text_characters(std::string_view text);
// The same into `out`, whose buffer a caller that splits many texts keeps.
void text_characters(std::string_view text, std::vector<std::string_view>& out);

// At most `width` characters of the text, then blanks up to `width`.
[[nodiscard]] std::string left_cell(std::string_view text, std::size_t width);
// Blanks, then the text, `width` characters in all; a longer text keeps its first
// width - 1 characters and ends in "~", the mark of a cut.
[[nodiscard]] std::string right_cell(std::string_view text, std::size_t width);
// The same cells at the end of `out`, for a writer that builds its lines in place.
void append_left_cell(std::string& out, std::string_view text, std::size_t width);
void append_right_cell(std::string& out, std::string_view text, std::size_t width);

}  // namespace varn
