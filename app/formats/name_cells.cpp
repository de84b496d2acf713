#include "app/formats/name_cells.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <vector>

#include "app/formats/printable_text.hpp"
#include "app/formats/text_cell.hpp"

namespace varn {

namespace {

constexpr std::string_view cut_mark = "~";
// A last word this short is kept after the cut: a number or a letter that tells the
// name from its neighbours ("North A", "Fireground 12").
constexpr std::size_t kept_word_characters = 3;

// The first characters, the mark, and the last `tail` characters: `width` in all, into
// `out` (a kept cut's text, whose room serves again).
void cut_keeping(const NameCharacters& chars, std::size_t width, std::size_t tail,
                 std::string& out) {
  const std::string_view head = chars.span(0, width - 1 - tail);
  const std::string_view end = chars.span(chars.size() - tail, chars.size());
  // Copied over the text's room: a cut of ASCII is as long as the last one was.
  out.resize(head.size() + cut_mark.size() + end.size());
  char* to = std::copy(head.begin(), head.end(), out.data());
  to = std::copy(cut_mark.begin(), cut_mark.end(), to);
  std::copy(end.begin(), end.end(), to);
}

std::string cut_keeping(const NameCharacters& chars, std::size_t width, std::size_t tail) {
  std::string out;
  cut_keeping(chars, width, tail, out);
  return out;
}

// How much of the end a cut keeps at first: a short last word with its blank.
std::size_t first_tail(const NameCharacters& chars, std::size_t width) {
  std::size_t word = 0;
  // A word longer than those kept is not looked at to its start.
  while (word <= kept_word_characters && word < chars.size() &&
         !chars.is_blank(chars.size() - 1 - word)) {
    ++word;
  }
  if (word == 0 || word == chars.size() || word > kept_word_characters) return 0;
  // At least two characters of the head must stay, to tell what the name was.
  return word + 1 + 3 <= width ? word + 1 : 0;
}

// How much of the end to keep so that the name shows where it differs from `other`:
// from the start of the word where their ends part.
std::size_t parting_tail(const NameCharacters& chars, std::string_view other, bool other_ascii,
                         NameCharacters& others) {
  others.split(other, other_ascii);
  const std::size_t common = chars.common_end(others);
  std::size_t tail = std::min(common + 1, chars.size());
  while (tail < chars.size() && !chars.is_blank(chars.size() - 1 - tail)) ++tail;
  return tail;
}

}  // namespace

void NameCharacters::split(std::string_view text) { split(text, is_ascii_text(text)); }

void NameCharacters::split(std::string_view text, bool ascii) {
  text_ = text;
  ascii_ = ascii;
  if (!ascii_) text_characters(text, chars_);
}

std::size_t NameCharacters::common_end(const NameCharacters& other) const {
  const std::size_t most = std::min(size(), other.size());
  std::size_t common = 0;
  if (ascii_ && other.ascii_) {
    // Eight bytes at a time from the ends: the first that differ, counted from the end,
    // are the highest of their words on a little-endian machine, the lowest else.
    const char* const end = text_.data() + text_.size();
    const char* const other_end = other.text_.data() + other.text_.size();
    for (; most - common >= 8; common += 8) {
      std::uint64_t word = 0;
      std::uint64_t other_word = 0;
      std::memcpy(&word, end - common - 8, sizeof word);
      std::memcpy(&other_word, other_end - common - 8, sizeof other_word);
      if (const std::uint64_t differ = word ^ other_word; differ != 0) {
        const int alike_bits = std::endian::native == std::endian::little
                                   ? std::countl_zero(differ)
                                   : std::countr_zero(differ);
        return common + static_cast<std::size_t>(alike_bits / 8);
      }
    }
    while (common < most && end[-1 - static_cast<std::ptrdiff_t>(common)] ==
                                other_end[-1 - static_cast<std::ptrdiff_t>(common)]) {
      ++common;
    }
    return common;
  }
  while (common < most && (*this)[size() - 1 - common] == other[other.size() - 1 - common]) {
    ++common;
  }
  return common;
}

std::string_view NameCharacters::split_span(std::size_t from, std::size_t to) const {
  const char* const first = chars_[from].data();
  return {first, static_cast<std::size_t>(chars_[to - 1].data() + chars_[to - 1].size() - first)};
}

std::string cut_name(std::string_view name, std::size_t width) {
  if (name.size() <= width) return std::string(name);  // no more characters than bytes
  NameCharacters chars;
  chars.split(name);
  if (chars.size() <= width) return std::string(name);
  if (width < 2) return std::string(chars.span(0, width));
  return cut_keeping(chars, width, first_tail(chars, width));
}

NameCells::NameCells(std::size_t width)
    : width_(width), by_name_(slot_count), by_cut_(slot_count) {}

// The keys are short texts, names and their cuts: eight bytes at a time, each word
// mixed in by a multiplication and its high half folded down, the last bytes as one
// more word, then a final mix so that every byte reaches the slot's low bits (names
// of one family differ in a byte or two anywhere).
std::size_t NameCells::home(std::string_view key) {
  constexpr std::uint64_t mixer = 0x9E3779B97F4A7C15ULL;  // 2^64 over the golden ratio
  std::uint64_t hash = key.size();
  std::size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + at, sizeof word);
    hash = (hash ^ word) * mixer;
    hash ^= hash >> 32;
  }
  std::uint64_t rest = 0;
  for (std::size_t k = at; k < key.size(); ++k) {
    rest = (rest << 8) | static_cast<unsigned char>(key[k]);
  }
  hash = (hash ^ rest) * mixer;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDULL;  // the last mix of MurmurHash3's 64-bit hash
  hash ^= hash >> 33;
  return static_cast<std::size_t>(hash) & (slot_count - 1);
}

const NameCells::Cut* NameCells::find(const std::vector<Slot>& slots, Member member,
                                      std::string_view key, std::size_t& slot) const {
  for (;; slot = (slot + 1) & (slot_count - 1)) {
    if (slots[slot].page != page_) return nullptr;
    const Cut& cut = cuts_[slots[slot].cut];
    if (cut.*member == key) return &cut;
  }
}

std::string_view NameCells::cell(std::string_view name) {
  if (name.size() <= width_) return name;  // no more characters than bytes
  chars_.split(name);
  if (chars_.size() <= width_) return name;
  if (width_ < 2) {
    fitted_ = cut_name(name, width_);
    return fitted_;
  }
  std::size_t name_slot = home(name);
  if (const Cut* known = find(by_name_, &Cut::name, name, name_slot)) return known->cut;
  if (used_ == kept_cuts) {
    new_page();
    name_slot = home(name);  // every slot is free now
  }
  // The cut is made in the entry it is kept in, which no slot of the page names yet.
  if (used_ == cuts_.size()) cuts_.emplace_back();
  Cut& kept = cuts_[used_];
  std::string& cut = kept.cut;
  // Where the cut goes in its table; none when it is already there (a cut that could
  // not be told apart), which keeps it found by its first name.
  std::size_t cut_slot = 0;
  bool cut_is_new = true;
  bool found = false;
  for (std::size_t tail = first_tail(chars_, width_); tail + 1 < width_;) {
    cut_keeping(chars_, width_, tail, cut);
    cut_slot = home(cut);
    const Cut* taken = find(by_cut_, &Cut::cut, cut, cut_slot);
    if (taken == nullptr) {
      found = true;
      break;
    }
    tail = std::max(tail + 1,
                    std::min(parting_tail(chars_, taken->name, taken->ascii, others_), width_ - 2));
  }
  // Names alike to the end (they differ only in the middle): numbered after the mark,
  // with the first number free. A family of such names comes one after another, and
  // the numbers its last member tried are still taken (no cut leaves a page), so the
  // next member tries on from there.
  const std::string_view family = chars_.span(0, width_ - 2);
  std::size_t number = 2;
  if (!found && family == numbered_family_) number = next_number_;
  for (; !found; ++number) {
    std::array<char, 24> digits{};
    const char* const digits_end =
        std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    const std::string_view number_text(digits.data(),
                                       static_cast<std::size_t>(digits_end - digits.data()));
    const std::size_t suffix_size = cut_mark.size() + number_text.size();
    if (suffix_size >= width_) {
      cut_keeping(chars_, width_, 0, cut);  // no room left to tell them apart
      cut_slot = home(cut);
      cut_is_new = find(by_cut_, &Cut::cut, cut, cut_slot) == nullptr;
      break;
    }
    cut.assign(chars_.span(0, width_ - suffix_size));
    cut += cut_mark;
    cut += number_text;
    cut_slot = home(cut);
    if (find(by_cut_, &Cut::cut, cut, cut_slot) == nullptr) {
      found = true;
      numbered_family_ = family;
      next_number_ = number + 1;
    }
  }
  kept.name = name;
  kept.ascii = chars_.ascii();
  by_name_[name_slot] = Slot{page_, used_};
  if (cut_is_new) by_cut_[cut_slot] = Slot{page_, used_};
  ++used_;
  return cut;
}

void NameCells::new_page() {
  used_ = 0;
  ++page_;  // 64 bits: it never comes round
  numbered_family_.clear();
  next_number_ = 2;
}

}  // namespace varn
