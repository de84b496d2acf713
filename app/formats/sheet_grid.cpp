#include "app/formats/sheet_grid.hpp"

#include <algorithm>

#include "app/formats/text_cell.hpp"

namespace varn {

namespace {

// One character per link, blank between links, two blanks between the fields.
template <class Cell>
std::string grid(const SideLinks& links, Cell cell) {
  std::string out;
  out.reserve(grid_width(links));
  const std::size_t n_count = links.n().digits.size();
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (i > 0) out += i == n_count ? "  " : " ";
    out += cell(i, links[i]);
  }
  return out;
}

bool holds(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::size_t grid_width(const SideLinks& links) {
  if (links.size() == 0) return 0;
  return 2 * links.size() - 1 + (links.has_a() ? 1 : 0);
}

std::string grid_titles(const SideLinks& links) {
  const auto title = [](const LinkField& field) {
    return field.names.empty() ? std::string() : field.names.front().substr(0, 1);
  };
  const std::size_t n_width = 2 * links.n().digits.size() + 1;
  std::string out = left_cell(title(links.n()), std::min(n_width, grid_width(links)));
  if (links.has_a()) out += title(links.a());
  return out;
}

std::string grid_digits(const SideLinks& links) {
  return grid(links, [](std::size_t, const SideLink& link) {
    return link.name.empty() ? ' ' : link.name.back();
  });
}

std::string grid_marks(const SideLinks& links) {
  return grid(links, [](std::size_t, const SideLink& link) { return link.open ? 'X' : '.'; });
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

std::string grid_changes(const SideLinks& links, const std::vector<std::string_view>& to_open,
                         const std::vector<std::string_view>& to_close) {
  const std::string letters = change_letters(links, to_open, to_close);
  return grid(links, [&](std::size_t i, const SideLink&) { return letters[i]; });
}

std::string page_title_line(std::string_view title, std::string_view date, std::size_t page,
                            std::size_t width) {
  const std::string right = std::string(date) + "  PAGE " + std::to_string(page);
  return left_cell(title, width - right.size() - 1) + ' ' + right;
}

}  // namespace varn
