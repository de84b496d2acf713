#include "app/formats/text_table.hpp"

#include <algorithm>
#include <cstddef>

namespace varn {

namespace {

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Columns as wide as their widest cells, or empty when a line would pass the width.
std::vector<std::string> table_lines(const std::vector<TextRow>& rows) {
  std::vector<std::size_t> widths;
  for (const TextRow& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::vector<std::string> lines;
  for (const TextRow& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line.append(2, ' ');
      line += row[i];
      if (i + 1 < row.size()) line.append(widths[i] - row[i].size(), ' ');
    }
    line = trimmed(std::move(line));
    if (line.size() > line_width) return {};
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

std::string text_table(const std::vector<TextRow>& rows) {
  const std::vector<std::string> lines = table_lines(rows);
  if (!lines.empty() || rows.empty()) return joined(lines);
  std::string out;
  for (const TextRow& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      out += i == 0 ? wrapped_text("", row[i], 2) : wrapped_text("  ", row[i], 4);
    }
  }
  return out;
}

std::string text_table(const TextRow& head, const std::vector<TextRow>& rows) {
  std::vector<TextRow> all{head};
  all.insert(all.end(), rows.begin(), rows.end());
  const std::vector<std::string> lines = table_lines(all);
  if (!lines.empty()) return joined(lines);
  std::size_t head_width = 0;
  for (std::size_t i = 1; i < head.size(); ++i) head_width = std::max(head_width, head[i].size());
  std::string out;
  for (const TextRow& row : rows) {
    if (!out.empty()) out += "\n";
    out += row.empty() ? "\n" : row[0] + "\n";
    for (std::size_t i = 1; i < row.size(); ++i) {
      std::string first = "  " + (i < head.size() ? head[i] : std::string());
      first.append(head_width + 4 - first.size(), ' ');
      out += wrapped_text(first, row[i], first.size());
    }
  }
  return out;
}

std::vector<std::string> wrapped(std::string_view first, std::string_view text, std::size_t indent,
                                 std::size_t width) {
  std::vector<std::string> lines;
  std::string line(first);
  bool line_has_word = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty()) continue;
    if (line_has_word && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line = std::string(indent, ' ');
      line_has_word = false;
    }
    if (line_has_word) line += ' ';
    // A word longer than the room left is cut, never inside a character.
    while (line.size() + word.size() > width && line.size() < width) {
      std::size_t take = width - line.size();
      while (take > 0 && continues_character(word[take])) --take;
      if (take == 0) break;
      line += word.substr(0, take);
      word.remove_prefix(take);
      lines.push_back(line);
      line = std::string(indent, ' ');
    }
    line += word;
    line_has_word = true;
  }
  lines.push_back(trimmed(line));
  return lines;
}

std::string wrapped_text(std::string_view first, std::string_view text, std::size_t indent) {
  return joined(wrapped(first, text, indent));
}

}  // namespace varn
