#include "app/formats/text_table.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/formats/text_cell.hpp"

namespace varn {

namespace {

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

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

// A word onto the line that is the end of `text` from `line_start` on, after a blank
// when the line has a word: on the next line when it does not fit, cut across lines
// (never inside a character) when it is longer than the room left. `next_line` ends
// the line and begins the next at its indent (it may move `line_start`).
template <class NextLine>
void place_word(std::string& text, const std::size_t& line_start, bool& line_has_word,
                std::string_view word, std::size_t width, const NextLine& next_line) {
  if (word.empty()) return;
  const auto line_size = [&] { return text.size() - line_start; };
  if (line_has_word && line_size() + 1 + word.size() > width) {
    next_line();
    line_has_word = false;
  }
  if (line_has_word) text += ' ';
  while (line_size() + word.size() > width && line_size() < width) {
    std::size_t take = width - line_size();
    while (take > 0 && continues_character(word[take])) --take;
    if (take == 0) break;
    text += word.substr(0, take);
    word.remove_prefix(take);
    next_line();
  }
  text += word;
  line_has_word = true;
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

LineWrapper::LineWrapper(std::string_view first, std::size_t indent, LineSink sink,
                         std::size_t width)
    : indent_(indent), width_(width), sink_(std::move(sink)), line_(first) {}

void LineWrapper::add(std::string_view text) {
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
      word_ += text;
      return;
    }
    // A word begun in an earlier piece is gathered first; any other is placed as it is.
    if (word_.empty()) {
      place(text.substr(0, blank));
    } else {
      word_ += text.substr(0, blank);
      place(word_);
      word_.clear();
    }
    text.remove_prefix(blank + 1);
  }
}

void LineWrapper::next_line() {
  sink_(std::exchange(line_, std::string(indent_, ' ')));
  line_.reserve(width_);
}

void LineWrapper::finish() {
  place(word_);
  word_.clear();
  sink_(trimmed(std::move(line_)));
  line_.clear();
  line_has_word_ = false;
}

void LineWrapper::place(std::string_view word) {
  place_word(line_, 0, line_has_word_, word, width_, [this] { next_line(); });
}

namespace {

bool has_double_blank(std::string_view text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ' ' && text[i - 1] == ' ') return true;
  }
  return false;
}

// A text that is one line as it stands (it fits, and no blank of it would go): the line
// itself, which is what breaking it at its blanks would give.
bool is_one_line(std::string_view first, std::string_view text, std::size_t width) {
  return first.size() + text.size() <= width && !text.starts_with(' ') && !text.ends_with(' ') &&
         !has_double_blank(text);
}

// LineWrapper's lines of a text in one piece, made in place at the end of `out`: the
// line being filled is the end of `out`, so no line or word is copied apart.
void append_lines_of(std::string& out, std::string_view first, std::string_view text,
                     std::size_t indent, std::size_t width) {
  std::size_t line_start = out.size();
  out += first;
  bool line_has_word = false;
  const auto next_line = [&] {
    out += '\n';
    line_start = out.size();
    out.append(indent, ' ');
  };
  while (!text.empty()) {
    const std::size_t blank = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(std::min(blank + 1, text.size()));
    place_word(out, line_start, line_has_word, word, width, next_line);
  }
  while (out.size() > line_start && out.back() == ' ') out.pop_back();
  out += '\n';
}

// append_lines_of for a text of words between single blanks (a warning's, as the
// program writes them) where each line's first word fits it: each line then ends at
// its last blank that fits, found in one search rather than word by word. False, with
// `out` as it was, for any other text.
bool append_fitting_lines(std::string& out, std::string_view first, std::string_view text,
                          std::size_t indent, std::size_t width) {
  if (text.empty() || text.starts_with(' ') || text.ends_with(' ') || has_double_blank(text))
    return false;
  const std::size_t start = out.size();
  out += first;
  std::size_t line_size = first.size();
  while (line_size + text.size() > width) {
    const std::size_t blank =
        line_size < width ? text.rfind(' ', width - line_size) : std::string_view::npos;
    if (blank == std::string_view::npos) {
      out.resize(start);
      return false;
    }
    out.append(text.substr(0, blank));
    out += '\n';
    out.append(indent, ' ');
    text.remove_prefix(blank + 1);
    line_size = indent;
  }
  out += text;
  out += '\n';
  return true;
}

}  // namespace

std::vector<std::string> wrapped(std::string_view first, std::string_view text, std::size_t indent,
                                 std::size_t width) {
  if (is_one_line(first, text, width) && !text.empty()) {
    std::string line(first);
    line += text;
    return {std::move(line)};
  }
  std::vector<std::string> lines;
  LineWrapper wrapper(
      first, indent, [&lines](std::string line) { lines.push_back(std::move(line)); }, width);
  wrapper.add(text);
  wrapper.finish();
  return lines;
}

void append_wrapped_text(std::string& out, std::string_view first, std::string_view text,
                         std::size_t indent, std::size_t width) {
  if (is_one_line(first, text, width) && !text.empty()) {
    out += first;
    out += text;
    out += '\n';
    return;
  }
  if (append_fitting_lines(out, first, text, indent, width)) return;
  append_lines_of(out, first, text, indent, width);
}

std::string wrapped_text(std::string_view first, std::string_view text, std::size_t indent) {
  std::string out;
  append_wrapped_text(out, first, text, indent);
  return out;
}

}  // namespace varn
