/*
 * Translates between a side's link digits and the link names, in both directions. Going out, digit
 * texts are walked with tables indexed from the most significant digit, while counts are joined
 * into one number whose ones are looked up in a table running from the lowest bit. Coming in, a
 * text with a colon is checked as two digit texts; other text is cut into words, joined one to
 * three at a time into a link and marked in digits that start at 0. The names in the tables are
 * views of string literals, so they stay valid for the whole program.
 */
#include "calc/links/link_names.hpp"

#include <array>
#include <cstddef>

namespace varn {
namespace {

constexpr std::array<std::string_view, n_link_count> n_names{"N9", "N8", "N7", "N6", "N5",
                                                             "N4", "N3", "N2", "N1", "N0"};
constexpr std::array<std::string_view, a_link_count> a_names{"A5", "A4", "A3", "A2", "A1", "A0"};
// Both fields' names by the bit of the two counts taken as one number, the N count
// above the A count: bit 0 is A0, bit 15 N9.
constexpr std::array<std::string_view, n_link_count + a_link_count> side_names_by_bit{
    "A0", "A1", "A2", "A3", "A4", "A5", "N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"};

// Commas, blanks and line ends, so that lines copied from the chart read as they stand.
bool is_separator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where a word of the text begins and ends.
struct Word {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Keeps offsets rather than views, so that read_links can quote a link spelled over several words
// together with the separators between them. A run of separators makes no empty words.
std::vector<Word> words_of(std::string_view text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (is_separator(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !is_separator(text[end])) ++end;
    words.push_back({i, end});
    i = end;
  }
  return words;
}

bool is_open_word(std::string_view word) {
  if (word.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c =
        word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
    if (c != "OPEN"[i]) return false;
  }
  return true;
}

// "N9" (either case) as its digit: the letter and the index into that letter's digits.
bool read_link_name(std::string_view word, char& letter, std::size_t& index) {
  if (word.size() != 2 || word[1] < '0' || word[1] > '9') return false;
  const char upper = word[0] == 'n' ? 'N' : word[0] == 'a' ? 'A' : word[0];
  const auto bit = static_cast<std::size_t>(word[1] - '0');
  // N9 gives 10 - 1 - 9 = 0 and A5 gives 6 - 1 - 5 = 0, the most significant digit of each field.
  // A6 to A9 must be refused before the subtraction, which would wrap below 0.
  if (upper == 'N') {
    index = n_link_count - 1 - bit;
  } else if (upper == 'A' && bit < a_link_count) {
    index = a_link_count - 1 - bit;
  } else {
    return false;
  }
  letter = upper;
  return true;
}

BitString with_digit_set(const BitString& bits, std::size_t index) {
  BitString out;
  for (std::size_t i = 0; i < bits.size(); ++i) out.push_back(i == index ? '1' : bits[i]);
  return out;
}

// Starts from a fresh reading, so links marked before the bad entry do not reach the caller.
LinksReading refused(std::string error) {
  LinksReading out;
  out.error = std::move(error);
  return out;
}

}  // namespace

// An index past the table throws std::out_of_range.
std::string_view n_link_name(std::size_t index) { return n_names.at(index); }
std::string_view a_link_name(std::size_t index) { return a_names.at(index); }

LinkNameList open_links(const BitString& n_bits, const BitString& a_bits) {
  LinkNameList out;
  open_links(n_bits, a_bits, out);
  return out;
}

void open_links(const BitString& n_bits, const BitString& a_bits, LinkNameList& out) {
  out.clear();
  // A shorter text names only the links of the digits it has, and digits past the field's width
  // are passed over.
  for (std::size_t i = 0; i < n_bits.size() && i < n_link_count; ++i)
    if (n_bits[i] == '1') out.push_back(n_names[i]);
  for (std::size_t i = 0; i < a_bits.size() && i < a_link_count; ++i)
    if (a_bits[i] == '1') out.push_back(a_names[i]);
}

namespace {

// The N count above the A count, each cut to its field: one walk over one number.
std::uint32_t side_bits(std::uint32_t n_count, std::uint32_t a_count) {
  // Without the mask an A count of 64 would set bit 6 and name N0. N 562 and A 33 give 562 x 64 +
  // 33 = 36001, in binary 1000110010 100001.
  constexpr std::uint32_t a_mask = (std::uint32_t{1} << a_link_count) - 1;
  return n_count << a_link_count | (a_count & a_mask);
}

}  // namespace

void open_links_of_counts(std::uint32_t n_count, std::uint32_t a_count, LinkNameList& out) {
  out.set_names_of_ones(side_bits(n_count, a_count), side_names_by_bit);
}

void open_links_of_counts(std::uint32_t n_count, std::uint32_t a_count, LinkNameList& out,
                          LinkNameList& also) {
  out.set_names_of_ones(side_bits(n_count, a_count), side_names_by_bit, also);
}

std::string blank_separated(std::span<const std::string_view> names) {
  std::string out;
  // Enough for two-character names and their blanks; longer names only make the string grow.
  out.reserve(names.size() * 4);
  for (std::string_view name : names) {
    if (!out.empty()) out += ' ';
    out += name;
  }
  return out;
}

std::uint32_t count_of(const BitString& bits) {
  std::uint32_t count = 0;
  // Each doubling makes room for the next digit: 1000110010 runs 1, 2, 4, 8, 17, 35, 70, 140, 281,
  // 562. Beyond 32 digits the highest ones would be lost.
  for (char digit : bits.view()) count = count * 2 + (digit == '1' ? 1U : 0U);
  return count;
}

LinksReading read_links(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view n = text.substr(0, colon);
    const std::string_view a = text.substr(colon + 1);
    // Blanks around the colon are not trimmed, and a second colon falls into the A part, so both
    // are refused.
    if (!is_digit_text(n, n_link_count) || !is_digit_text(a, a_link_count))
      return refused("'" + std::string(text) +
                     "' is not ten N digits and six A digits of 0 and 1 (1000110010:100001)");
    LinksReading out;
    out.accepted = true;
    out.digits = LinkDigits{BitString(n), BitString(a)};
    return out;
  }
  LinksReading out;
  const std::vector<Word> words = words_of(text);
  const auto word = [&](std::size_t i) {
    return text.substr(words[i].begin, words[i].end - words[i].begin);
  };
  for (std::size_t i = 0; i < words.size();) {
    // The chart's own line "OPEN N 9" names the link N9; "OPEN" alone names none.
    const bool open_word = is_open_word(word(i));
    if (open_word && i + 1 == words.size())
      return refused("'" + std::string(word(i)) + "' names no link");
    const std::size_t first = open_word ? i + 1 : i;
    // "N 9": the letter and the digit as two words.
    const bool split = word(first).size() == 1 && first + 1 < words.size();
    const std::size_t last = split ? first + 1 : first;
    // Taken before i moves on, from the entry's first word to its last, so that a refusal quotes
    // it as typed, OPEN included.
    const std::string_view spelled = text.substr(words[i].begin, words[last].end - words[i].begin);
    const std::string name = std::string(word(first)) + (split ? std::string(word(last)) : "");
    // The loop's only step forward: "OPEN N 9" at i = 0 has its last word at 2 and leaves i at 3.
    i = last + 1;
    char letter = 0;
    std::size_t index = 0;
    if (!read_link_name(name, letter, index))
      return refused("'" + std::string(spelled) + "' is not a link (N9 to N0, A5 to A0)");
    BitString& bits = letter == 'N' ? out.digits.n_bits : out.digits.a_bits;
    if (bits[index] == '1') return refused("'" + std::string(spelled) + "' is named twice");
    bits = with_digit_set(bits, index);
  }
  // Reached only when every entry was read; a text without words comes here with all digits still
  // 0.
  out.accepted = true;
  return out;
}
std::vector<std::string_view> link_words(std::string_view text) {
  // These are views into the caller's text, which must outlive them. "OPEN N 9" stays three words
  // here.
  std::vector<std::string_view> out;
  for (const Word& word : words_of(text))
    out.push_back(text.substr(word.begin, word.end - word.begin));
  return out;
}

bool is_digit_text(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (c != '0' && c != '1') return false;
  return true;
}

}  // namespace varn
