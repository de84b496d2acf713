#include "app/formats/name_cells.hpp"

#include <algorithm>
#include <vector>

namespace varn {

namespace {

constexpr std::string_view cut_mark = "~";
// A last word this short is kept after the cut: a number or a letter that tells the
// name from its neighbours ("North A", "Fireground 12").
constexpr std::size_t kept_word_characters = 3;

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = pos + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    out.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

std::string joined(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += chars[i];
  return out;
}

// The first characters, the mark, and the last `tail` characters: `width` in all.
std::string cut_keeping(const std::vector<std::string_view>& chars, std::size_t width,
                        std::size_t tail) {
  return joined(chars, 0, width - 1 - tail) + std::string(cut_mark) +
         joined(chars, chars.size() - tail, chars.size());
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
  const std::vector<std::string_view> others = characters(other);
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
  const std::vector<std::string_view> chars = characters(name);
  if (chars.size() <= width) return std::string(name);
  if (width < 2) return joined(chars, 0, width);
  return cut_keeping(chars, width, first_tail(chars, width));
}

std::string NameCells::cell(std::string_view name) {
  if (name.size() <= width_) return std::string(name);  // no more characters than bytes
  const std::vector<std::string_view> chars = characters(name);
  if (chars.size() <= width_ || width_ < 2) return cut_name(name, width_);
  if (const auto known = cut_of_name_.find(name); known != cut_of_name_.end()) {
    return known->second;
  }
  if (cut_of_name_.size() == kept_cuts) new_page();
  std::string cut;
  for (std::size_t tail = first_tail(chars, width_); tail + 1 < width_;) {
    cut = cut_keeping(chars, width_, tail);
    const auto taken = name_of_cut_.find(cut);
    if (taken == name_of_cut_.end()) break;
    cut.clear();
    tail = std::max(tail + 1, std::min(parting_tail(chars, taken->second), width_ - 2));
  }
  // Names alike to the end (they differ only in the middle): numbered after the mark.
  for (std::size_t number = 2; cut.empty(); ++number) {
    const std::string suffix = std::string(cut_mark) + std::to_string(number);
    if (suffix.size() >= width_) {
      cut = cut_keeping(chars, width_, 0);  // no room left to tell them apart
      break;
    }
    std::string numbered = joined(chars, 0, width_ - suffix.size()) + suffix;
    if (!name_of_cut_.contains(numbered)) cut = std::move(numbered);
  }
  name_of_cut_.emplace(cut, std::string(name));
  cut_of_name_.emplace(std::string(name), cut);
  return cut;
}

void NameCells::new_page() {
  cut_of_name_.clear();
  name_of_cut_.clear();
}

}  // namespace varn
