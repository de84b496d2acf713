#include "app/formats/link_grid.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <tuple>

#include "app/formats/text_cell.hpp"

namespace varn {

namespace {

// A name's characters, each its bytes of UTF-8, so that none is cut in half.
std::vector<std::string> characters(std::string_view name) {
  const std::vector<std::string_view> chars = text_characters(name);
  return {chars.begin(), chars.end()};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A name as its stem and its ending: the digits at its end ("S" and "14" of S14), else
// its last character ("TX" and "A" of TXA).
struct NameParts {
  std::string stem;
  std::vector<std::string> ending;
};

NameParts parts_of(std::string_view name) {
  std::size_t cut = name.size();
  while (cut > 0 && is_digit(name[cut - 1])) --cut;
  if (cut == name.size()) {
    while (cut > 0 && continues_character(name[cut - 1])) --cut;
    if (cut > 0) --cut;
  }
  return NameParts{std::string(name.substr(0, cut)), characters(name.substr(cut))};
}

// What a break before a link costs: none between the fields, a little between groups,
// more inside one.
constexpr int field_break = 0;
constexpr int group_break = 1;
constexpr int inner_break = 4;

// The lines of `count` links (the first `n_count` the N field's), as few as hold them,
// then with the cheapest breaks, then the most even.
std::vector<GridLine> break_lines(std::size_t count, std::size_t n_count,
                                  const std::vector<std::size_t>& group) {
  const auto holds = [&](std::size_t from, std::size_t to) {
    const bool gap = from < n_count && n_count < to;
    return to - from <= LinkGrid::max_links &&
           2 * (to - from) - 1 + (gap ? 1 : 0) <= LinkGrid::max_width;
  };
  const auto break_cost = [&](std::size_t at) {
    if (at == 0) return 0;
    if (at == n_count) return field_break;
    return group[at] != group[at - 1] ? group_break : inner_break;
  };
  using Cost = std::tuple<std::size_t, int, std::size_t>;  // lines, breaks, squares
  constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
  std::vector<Cost> best(count + 1, Cost{none, 0, 0});
  std::vector<std::size_t> from(count + 1, 0);
  best[0] = Cost{0, 0, 0};
  for (std::size_t to = 1; to <= count; ++to) {
    // The shortest last line first: of breaks that cost alike, the fuller lines come first.
    const std::size_t lowest = to > LinkGrid::max_links ? to - LinkGrid::max_links : 0;
    for (std::size_t start = to; start-- > lowest;) {
      if (std::get<0>(best[start]) == none || !holds(start, to)) continue;
      const auto& [lines, breaks, squares] = best[start];
      const Cost cost{lines + 1, breaks + break_cost(start), squares + (to - start) * (to - start)};
      if (cost < best[to]) {
        best[to] = cost;
        from[to] = start;
      }
    }
  }
  std::vector<GridLine> out;
  for (std::size_t to = count; to > 0; to = from[to]) {
    const std::size_t start = from[to];
    const bool gap = start < n_count && n_count < to;
    out.push_back(GridLine{start, to - start, gap ? n_count - start : 0});
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// The runs of one group on a line: where each starts and how many links it has.
struct Run {
  std::size_t link;
  std::size_t count;
};

std::vector<Run> runs_of(const GridLine& line, const std::vector<std::size_t>& group) {
  std::vector<Run> out;
  for (std::size_t k = 0; k < line.count; ++k) {
    if (k == 0 || group[line.first + k] != group[line.first + k - 1]) {
      out.push_back(Run{k, 0});
    }
    ++out.back().count;
  }
  return out;
}

// Rows of characters, `tall` of them; each link's characters from the row `top(link)`
// down.
template <class Top>
void character_rows(std::vector<GridHeadingRow>& rows, const GridLine& line,
                    const std::vector<std::vector<std::string>>& texts, std::size_t tall, Top top) {
  for (std::size_t r = 0; r < tall; ++r) {
    GridHeadingRow row;
    for (std::size_t k = 0; k < line.count; ++k) {
      const std::vector<std::string>& text = texts[line.first + k];
      const std::size_t first_row = top(text.size());
      if (r >= first_row && r - first_row < text.size()) {
        row.labels.push_back(GridLabel{k, text[r - first_row]});
      }
    }
    rows.push_back(std::move(row));
  }
}

std::size_t tallest(const GridLine& line, const std::vector<std::vector<std::string>>& texts) {
  std::size_t out = 0;
  for (std::size_t k = 0; k < line.count; ++k) out = std::max(out, texts[line.first + k].size());
  return out;
}

}  // namespace

LinkGrid::LinkGrid(const SideLinks& links) {
  if (links.n().names.data() == dialogue_n_names().data() &&
      links.a().names.data() == dialogue_a_names().data()) {
    dialogue_n_ = links.n().names.data();
    dialogue_a_ = links.a().names.data();
  }
  const std::size_t n_count = links.n().digits.size();
  const std::size_t count = links.size();
  for (std::size_t i = 0; i < count; ++i) {
    (i < n_count ? n_names_ : a_names_).emplace_back(links[i].name);
  }

  std::vector<NameParts> parts;
  std::vector<std::size_t> group;
  for (std::size_t i = 0; i < count; ++i) {
    parts.push_back(parts_of(links[i].name));
    const bool same = i > 0 && i != n_count && parts[i].stem == parts[i - 1].stem;
    group.push_back(i == 0 ? 0 : group.back() + (same ? 0 : 1));
  }
  lines_ = break_lines(count, n_count, group);

  bool titled = std::all_of(parts.begin(), parts.end(), [](const NameParts& p) {
    return !p.stem.empty() && p.ending.size() <= max_ending;
  });
  for (const GridLine& line : lines_) {
    for (const Run& run : runs_of(line, group)) {
      titled = titled && text_columns(parts[line.first + run.link].stem) <= 2 * run.count - 1;
    }
  }

  std::vector<std::vector<std::string>> texts;
  for (std::size_t i = 0; i < count; ++i) {
    if (titled) {
      texts.push_back(parts[i].ending);
      continue;
    }
    std::vector<std::string> written = characters(links[i].name);
    if (written.size() > max_written) {
      written.resize(max_written);
      written.back().assign(1, '~');  // the mark of a cut name
    }
    texts.push_back(std::move(written));
  }
  for (const GridLine& line : lines_) {
    std::vector<GridHeadingRow> rows;
    const std::size_t tall = tallest(line, texts);
    if (titled) {
      GridHeadingRow titles{true, {}};
      for (const Run& run : runs_of(line, group)) {
        titles.labels.push_back(GridLabel{run.link, parts[line.first + run.link].stem});
      }
      rows.push_back(std::move(titles));
      character_rows(rows, line, texts, tall, [&](std::size_t size) { return tall - size; });
    } else {
      character_rows(rows, line, texts, tall, [](std::size_t) { return std::size_t{0}; });
    }
    if (rows.empty()) rows.emplace_back();
    headings_.push_back(std::move(rows));
    width_ = std::max(width_, line.width());
  }
}

namespace {

// Names of a few characters each, compared in place: a call to compare each pair's
// characters would cost more than the comparing, and every channel of a sheet asks.
bool same_names(const std::vector<std::string>& kept, std::span<const std::string> names) {
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::string& a = kept[i];
    const std::string& b = names[i];
    if (a.size() != b.size()) return false;
    for (std::size_t c = 0; c < a.size(); ++c) {
      if (a[c] != b[c]) return false;
    }
  }
  return true;
}

}  // namespace

bool LinkGrid::fits(const SideLinks& links) const {
  const LinkField& n = links.n();
  const LinkField& a = links.a();
  if (n.digits.size() != n_names_.size() || a.digits.size() != a_names_.size()) return false;
  if (dialogue_n_ != nullptr && n.names.data() == dialogue_n_ && a.names.data() == dialogue_a_ &&
      n.names.size() == n_names_.size() && a.names.size() == a_names_.size()) {
    return true;
  }
  return same_names(n_names_, n.names) && same_names(a_names_, a.names);
}

std::size_t LinkGrid::heading_rows() const {
  std::size_t out = 0;
  for (const auto& rows : headings_) out += rows.size();
  return out;
}

}  // namespace varn
