#include "app/formats/sheet_grid.hpp"

#include <algorithm>

#include "app/formats/text_cell.hpp"

namespace varn {

namespace {

// One character per link of the line, a blank between links, two between the fields.
template <class Cell>
std::string grid(const GridLine& line, Cell cell) {
  std::string out(line.width(), ' ');
  for (std::size_t k = 0; k < line.count; ++k) out[line.column(k)] = cell(line.first + k);
  return out;
}

bool holds(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> grid_heading(const LinkGrid& grid, std::size_t line) {
  const GridLine& at = grid.lines()[line];
  std::vector<std::string> out;
  for (const GridHeadingRow& row : grid.headings()[line]) {
    std::string text;
    std::size_t columns = 0;
    for (const GridLabel& label : row.labels) {
      const std::size_t column = at.column(label.link);
      if (column > columns) text.append(column - columns, ' ');
      text += label.text;
      columns = std::max(columns, column) + text_columns(label.text);
    }
    out.push_back(std::move(text));
  }
  return out;
}

std::string grid_marks(const SideLinks& links, const GridLine& line) {
  std::string out;
  append_grid_marks(out, links, line);
  return out;
}

void append_grid_marks(std::string& out, const SideLinks& links, const GridLine& line) {
  const std::size_t at = out.size();
  out.append(line.width(), ' ');
  set_grid_marks(out.data() + at, links, line);
}

void set_grid_marks(char* to, const SideLinks& links, const GridLine& line) {
  // Straight from the fields' digits, a link open where its digit is the open one (as
  // SideLinks says): a line of a sheet per side and row of a plan. The N field's links
  // on the line stand every other column from the first; the A field's after them, one
  // column further on where N links precede them (the gap, GridLine::column's places).
  const std::string_view n = links.n().digits.view();
  const std::string_view a = links.a().digits.view();
  const char open = links.open_digit();
  const std::size_t first = line.first;
  const std::size_t end = first + line.count;
  const std::size_t n_end = std::min(end, n.size());
  for (std::size_t i = first; i < n_end; ++i) to[2 * (i - first)] = n[i] == open ? 'X' : '.';
  const std::size_t gap = line.a_from > 0 ? 1 : 0;
  for (std::size_t i = std::max(first, n.size()); i < end; ++i) {
    to[2 * (i - first) + gap] = a[i - n.size()] == open ? 'X' : '.';
  }
}

std::string change_letters(const SideLinks& links, const std::vector<std::string_view>& to_open,
                           const std::vector<std::string_view>& to_close) {
  std::string out;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const std::string_view name = links[i].name;
    out += holds(to_open, name) ? 'O' : holds(to_close, name) ? 'C' : ' ';
  }
  return out;
}

std::string grid_changes(std::string_view letters, const GridLine& line) {
  return grid(line, [&](std::size_t i) { return i < letters.size() ? letters[i] : ' '; });
}

std::string page_title_line(std::string_view title, std::string_view date, std::size_t page,
                            std::size_t width) {
  const std::string number = std::to_string(page);
  return page_title_head(title, date, number.size(), width) + number;
}

std::string page_title_head(std::string_view title, std::string_view date, std::size_t page_digits,
                            std::size_t width) {
  const std::string right = std::string(date) + "  PAGE ";
  return left_cell(title, width - right.size() - page_digits - 1) + ' ' + right;
}

}  // namespace varn
