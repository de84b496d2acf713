#include "app/formats/plan_text_lines.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "app/formats/joined_names.hpp"
#include "app/formats/printable_text.hpp"
#include "app/formats/sized_text.hpp"
#include "app/formats/text_cell.hpp"
#include "app/formats/text_table.hpp"

namespace varn::plan_text {

namespace {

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

}  // namespace

WrittenDecimal append_side_line(std::string& out, std::size_t start, const ChannelSide& side,
                                const WrittenDecimal& before, Way way) {
  if (side.side == Side::Transmit) {
    out += transmit_head;
  } else {
    out += receive_head;
  }
  const WrittenDecimal asked = append_right_decimal(out, side.asked_mhz, mhz_width, before);
  if (way == Way::InPieces) {
    out += "  ";
    out += side.links.n().digits.view();
    out += ' ';
    out += side.links.a().digits.view();
    while (out.size() > start && out.back() == ' ') out.pop_back();
    out += '\n';
    return asked;
  }
  // The link digits after two blanks, then the line end over the trailing blanks.
  const std::string_view n = side.links.n().digits.view();
  const std::string_view a = side.links.a().digits.view();
  char* to = grow_text(out, 2 + n.size() + 1 + a.size() + 1);
  to = put_text(to + 2, n);
  to = put_text(to + 1, a);
  const char* const line = out.data() + start;
  while (to > line && to[-1] == ' ') --to;
  *to++ = '\n';
  out.resize(static_cast<std::size_t>(to - out.data()));
  return asked;
}

void append_links_lines(std::string& out, std::string& text, const ChannelSide& side,
                        const WrittenDecimal& asked, Way way) {
  const std::size_t start = out.size();
  const bool no_empty_name = std::none_of(side.open.begin(), side.open.end(),
                                          [](std::string_view name) { return name.empty(); });
  // Nearly every side's line fits, has link names without blanks and gives the asked
  // frequency, whose text is copied: that line is sized at once, as the wrapping would
  // give it. Any other is made in pieces, then in `text` and wrapped where it must be.
  if (way == Way::Sized && asked.decimal != nullptr && *asked.decimal == side.achieved_mhz &&
      !side.open.empty()) {
    const std::string_view head =
        side.side == Side::Transmit ? "      TX gives " : "      RX gives ";
    constexpr std::string_view open = " MHz, open ";
    const std::size_t names = joined_size(side.open, '\0');
    const std::size_t size = head.size() + asked.size + open.size() + names;
    if (size <= line_width && no_empty_name) {
      char* to = put_text(grow_text(out, size + 1), head);
      to = put_text(to, std::string_view(out).substr(asked.at, asked.size));
      to = put_text(to, open);
      if (write_joined_unless(to, side.open, ' ', '\0', [](char c) { return c == ' '; })) {
        to[names] = '\n';
        return;
      }
      out.resize(start);  // a name of blanks: wrapped below
    }
  }
  out.append(warning_indent, ' ');
  out += side.side == Side::Transmit ? "TX gives " : "RX gives ";
  append_decimal(out, side.achieved_mhz, asked);
  out += " MHz, open ";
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

void append_lead(std::string& out, std::int64_t location, std::string_view name,
                 std::string_view mode, Way way) {
  // A name and mode of printable ASCII, as nearly every row's are, are their cells'
  // texts: the lead is sized at once, its blanks in place, its texts written over them.
  if (way == Way::Sized && is_printable_text(name) && is_printable_text(mode)) {
    std::array<char, 24> digits{};
    const char* const end =
        std::to_chars(digits.data(), digits.data() + digits.size(), location).ptr;
    const auto count = static_cast<std::size_t>(end - digits.data());
    const std::size_t width = std::max(count, location_width);
    char* const lead = grow_text(out, width + 1 + name_width + 1 + mode_width + 1);
    put_text(lead + width - count, std::string_view(digits.data(), count));
    put_text(lead + width + 1, name.substr(0, name_width));
    put_text(lead + width + 1 + name_width + 1, mode.substr(0, mode_width));
    return;
  }
  const std::size_t at = out.size();
  append_integer(out, location);
  const std::size_t size = out.size() - at;
  if (size < location_width) out.insert(at, location_width - size, ' ');
  out += ' ';
  append_left_cell(out, name, name_width);
  out += ' ';
  append_left_cell(out, mode, mode_width);
  out += ' ';
}

}  // namespace varn::plan_text
