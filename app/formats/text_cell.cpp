#include "app/formats/text_cell.hpp"

#include "app/formats/printable_text.hpp"

namespace varn {

namespace {

// The bytes of the first `count` characters, and how many characters that is.
std::size_t prefix_bytes(std::string_view text, std::size_t count, std::size_t& characters) {
  std::size_t pos = 0;
  characters = 0;
  while (pos < text.size() && characters < count) {
    ++pos;
    while (pos < text.size() && continues_character(text[pos])) ++pos;
    ++characters;
  }
  return pos;
}

// A line end or tab inside a name would break the line it stands on.
void append_blanked_controls(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out += text;
  for (std::size_t i = start; i < out.size(); ++i) {
    const char c = out[i];
    if (static_cast<unsigned char>(c) < 32 || c == 127) out[i] = ' ';
  }
}

}  // namespace

std::size_t text_columns(std::string_view text) {
  std::size_t characters = 0;
  (void)prefix_bytes(text, text.size(), characters);
  return characters;
}

std::vector<std::string_view> text_characters(std::string_view text) {
  std::vector<std::string_view> out;
  text_characters(text, out);
  return out;
}

void text_characters(std::string_view text, std::vector<std::string_view>& out) {
  out.resize(text.size());  // at most a character a byte
  // ASCII alone, as nearly every name is: exactly a character a byte.
  if (is_ascii_text(text)) {
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = std::string_view(text.data() + i, 1);
    return;
  }
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = pos + 1;
    while (end < text.size() && continues_character(text[end])) ++end;
    out[count++] = std::string_view(text.data() + pos, end - pos);
    pos = end;
  }
  out.resize(count);
}

void append_left_cell(std::string& out, std::string_view text, std::size_t width) {
  // Printable ASCII, what most names and every number are: a column a byte, nothing
  // to blank, so the cell is the text and its padding.
  if (is_printable_text(text)) {
    out += text.substr(0, width);
    if (text.size() < width) out.append(width - text.size(), ' ');
    return;
  }
  std::size_t characters = 0;
  append_blanked_controls(out, text.substr(0, prefix_bytes(text, width, characters)));
  out.append(width - characters, ' ');
}

void append_right_cell(std::string& out, std::string_view text, std::size_t width) {
  if (width > 0 && is_printable_text(text)) {
    if (text.size() <= width) {
      out.append(width - text.size(), ' ');
      out += text;
    } else {
      out += text.substr(0, width - 1);
      out += '~';
    }
    return;
  }
  const std::size_t characters = text_columns(text);
  if (characters <= width) {
    out.append(width - characters, ' ');
    append_blanked_controls(out, text);
    return;
  }
  std::size_t kept = 0;
  append_blanked_controls(out, text.substr(0, prefix_bytes(text, width - 1, kept)));
  out += '~';
}

std::string left_cell(std::string_view text, std::size_t width) {
  std::string out;
  append_left_cell(out, text, width);
  return out;
}

std::string right_cell(std::string_view text, std::size_t width) {
  std::string out;
  append_right_cell(out, text, width);
  return out;
}

}  // namespace varn
