#pragma once
// Channel names set into a column too narrow for some of them. A name that fits is
// left as it is; a longer one is cut and marked "~" where it was cut, and keeps a
// short last word ("Fireground 12" in 10 columns: "Firegr~ 12"), since that is where
// names of one family differ. A cut that would print like another name cut on the
// same page keeps its end from the word where the two differ ("Fire channel two east"
// after "Fire channel one east": "F~two east"), so two names never print alike.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

// A name's characters, each its bytes of UTF-8. A name all of ASCII, as nearly every
// name is, is its own list of them: a character a byte, nothing to split.
class NameCharacters {
 public:
  // The text must outlive the characters' use.
  void split(std::string_view text);
  // The same for a text already known to be all ASCII or not.
  void split(std::string_view text, bool ascii);
  [[nodiscard]] bool ascii() const { return ascii_; }
  [[nodiscard]] std::size_t size() const { return ascii_ ? text_.size() : chars_.size(); }
  [[nodiscard]] std::string_view operator[](std::size_t i) const {
    return ascii_ ? text_.substr(i, 1) : chars_[i];
  }
  [[nodiscard]] bool is_blank(std::size_t i) const {
    return ascii_ ? text_[i] == ' ' : chars_[i] == " ";
  }
  // How many characters this and the other text end with alike.
  [[nodiscard]] std::size_t common_end(const NameCharacters& other) const;
  // Characters [from, to), as the bytes they stand on in the text.
  [[nodiscard]] std::string_view span(std::size_t from, std::size_t to) const {
    if (from >= to) return {};
    if (ascii_) return {text_.data() + from, to - from};
    return split_span(from, to);
  }

 private:
  [[nodiscard]] std::string_view split_span(std::size_t from, std::size_t to) const;

  std::string_view text_;
  bool ascii_ = true;
  std::vector<std::string_view> chars_;  // when not all ASCII
};

class NameCells {
 public:
  explicit NameCells(std::size_t width);

  // The name in at most `width` characters of UTF-8 (not padded), valid until the
  // next call (a name that fits is the name itself). The cuts of so many names are
  // kept apart, then those before them no longer count (as on a new page), so that a
  // text of any length is cut in a bounded memory.
  static constexpr std::size_t kept_cuts = 1024;
  [[nodiscard]] std::string_view cell(std::string_view name);
  // A new page: the cuts before it no longer count.
  void new_page();

 private:
  // Only the names that were cut: those are the ones that could print alike.
  struct Cut {
    std::string name;
    std::string cut;
    bool ascii = true;  // the name's bytes all ASCII
  };
  // The cuts are found by name and by cut through two open-addressed tables of twice
  // as many slots. A slot names its page, so a new page empties every slot at once,
  // and the cuts' texts keep their buffers from page to page: a long plan cuts its
  // names without an allocation each.
  struct Slot {
    std::uint64_t page = 0;
    std::uint64_t cut = 0;
  };
  static constexpr std::size_t slot_count = 2 * kept_cuts;
  using Member = std::string Cut::*;
  [[nodiscard]] static std::size_t home(std::string_view key);
  // The cut whose member is `key`, probing from `slot` on (its home at first), or
  // nullptr with `slot` where it would go.
  [[nodiscard]] const Cut* find(const std::vector<Slot>& slots, Member member, std::string_view key,
                                std::size_t& slot) const;

  std::size_t width_;
  std::vector<Cut> cuts_;  // the first used_ are this page's
  std::size_t used_ = 0;
  std::uint64_t page_ = 1;
  std::vector<Slot> by_name_;
  std::vector<Slot> by_cut_;
  NameCharacters chars_;  // the name's characters, and another's
  NameCharacters others_;
  std::string fitted_;  // a cut into a column too narrow for the mark and more
  // The head of the names numbered last, and the number after theirs.
  std::string numbered_family_;
  std::size_t next_number_ = 2;
};

// The name cut to `width` characters as NameCells cuts it when nothing else is on the
// page.
[[nodiscard]] std::string cut_name(std::string_view name, std::size_t width);

}  // namespace varn
