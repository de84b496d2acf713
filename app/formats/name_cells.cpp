#include "app/formats/name_cells.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/formats/text_cell.hpp"

namespace varn {

namespace {

constexpr std::string_view cut_mark = "~";
// A last word this short is kept after the cut: a number or a letter that tells the
// name from its neighbours ("North A", "Fireground 12").
constexpr std::size_t kept_word_characters = 3;

// Characters [from, to) of a text, as the bytes they stand on in it.
std::string_view span_of(const std::vector<std::string_view>& chars, std::size_t from,
                         std::size_t to) {
  if (from >= to) return {};
  const char* const first = chars[from].data();
  return {first, static_cast<std::size_t>(chars[to - 1].data() + chars[to - 1].size() - first)};
}

// The first characters, the mark, and the last `tail` characters: `width` in all.
std::string cut_keeping(const std::vector<std::string_view>& chars, std::size_t width,
                        std::size_t tail) {
  const std::string_view head = span_of(chars, 0, width - 1 - tail);
  const std::string_view end = span_of(chars, chars.size() - tail, chars.size());
  std::string out;
  out.reserve(head.size() + cut_mark.size() + end.size());
  out += head;
  out += cut_mark;
  out += end;
  return out;
}

// How much of the end a cut keeps at first: a short last word with its blank.
std::size_t first_tail(const std::vector<std::string_view>& chars, std::size_t width) {
  std::size_t word = 0;
  while (word < chars.size() && chars[chars.size() - 1 - word] != " ") ++word;
  if (word == 0 || word == chars.size() || word > kept_word_characters) return 0;
  // At least two characters of the head must stay, to tell what the name was.
  return word + 1 + 3 <= width ? word + 1 : 0;
}

// How much of the end to keep so that the name shows where it differs from `other`:
// from the start of the word where their ends part.
std::size_t parting_tail(const std::vector<std::string_view>& chars, std::string_view other) {
  const std::vector<std::string_view> others = text_characters(other);
  std::size_t common = 0;
  while (common < chars.size() && common < others.size() &&
         chars[chars.size() - 1 - common] == others[others.size() - 1 - common]) {
    ++common;
  }
  std::size_t tail = std::min(common + 1, chars.size());
  while (tail < chars.size() && chars[chars.size() - 1 - tail] != " ") ++tail;
  return tail;
}

}  // namespace

std::string cut_name(std::string_view name, std::size_t width) {
  if (name.size() <= width) return std::string(name);  // no more characters than bytes
  const std::vector<std::string_view> chars = text_characters(name);
  if (chars.size() <= width) return std::string(name);
  if (width < 2) return std::string(span_of(chars, 0, width));
  return cut_keeping(chars, width, first_tail(chars, width));
}

NameCells::NameCells(std::size_t width)
    : width_(width), by_name_(slot_count), by_cut_(slot_count) {}

const NameCells::Cut* NameCells::find(const std::vector<Slot>& slots, Member member,
                                      std::string_view key, std::size_t& free_slot) const {
  constexpr std::size_t mask = slot_count - 1;
  for (std::size_t slot = std::hash<std::string_view>{}(key)&mask;; slot = (slot + 1) & mask) {
    if (slots[slot].page != page_) {
      free_slot = slot;
      return nullptr;
    }
    const Cut& cut = cuts_[slots[slot].cut];
    if (cut.*member == key) return &cut;
  }
}

const NameCells::Cut* NameCells::find(const std::vector<Slot>& slots, Member member,
                                      std::string_view key) const {
  std::size_t free_slot = 0;
  return find(slots, member, key, free_slot);
}

// A new name and its cut; a cut already kept stays found by its first name.
void NameCells::keep(std::string_view name, std::string_view cut) {
  if (used_ == cuts_.size()) cuts_.emplace_back();
  Cut& kept = cuts_[used_];
  kept.name = name;
  kept.cut = cut;
  const std::uint64_t index = used_++;
  std::size_t slot = 0;
  if (find(by_name_, &Cut::name, name, slot) == nullptr) by_name_[slot] = Slot{page_, index};
  if (find(by_cut_, &Cut::cut, cut, slot) == nullptr) by_cut_[slot] = Slot{page_, index};
}

std::string NameCells::cell(std::string_view name) {
  if (name.size() <= width_) return std::string(name);  // no more characters than bytes
  const std::vector<std::string_view> chars = text_characters(name);
  if (chars.size() <= width_ || width_ < 2) return cut_name(name, width_);
  if (const Cut* known = find(by_name_, &Cut::name, name)) return known->cut;
  if (used_ == kept_cuts) new_page();
  std::string cut;
  for (std::size_t tail = first_tail(chars, width_); tail + 1 < width_;) {
    cut = cut_keeping(chars, width_, tail);
    const Cut* taken = find(by_cut_, &Cut::cut, cut);
    if (taken == nullptr) break;
    cut.clear();
    tail = std::max(tail + 1, std::min(parting_tail(chars, taken->name), width_ - 2));
  }
  // Names alike to the end (they differ only in the middle): numbered after the mark.
  for (std::size_t number = 2; cut.empty(); ++number) {
    const std::string suffix = std::string(cut_mark) + std::to_string(number);
    if (suffix.size() >= width_) {
      cut = cut_keeping(chars, width_, 0);  // no room left to tell them apart
      break;
    }
    std::string numbered = std::string(span_of(chars, 0, width_ - suffix.size())) + suffix;
    if (find(by_cut_, &Cut::cut, numbered) == nullptr) cut = std::move(numbered);
  }
  keep(name, cut);
  return cut;
}

void NameCells::new_page() {
  used_ = 0;
  ++page_;  // 64 bits: it never comes round
}

}  // namespace varn
