#pragma once
// Channel names set into a column too narrow for some of them. A name that fits is
// left as it is; a longer one is cut and marked "~" where it was cut, and keeps a
// short last word ("Fireground 12" in 10 columns: "Firegr~ 12"), since that is where
// names of one family differ. A cut that would print like another name cut on the
// same page keeps its end from the word where the two differ ("Fire channel two east"
// after "Fire channel one east": "F~two east"), so two names never print alike.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace varn {

class NameCells {
 public:
  explicit NameCells(std::size_t width) : width_(width) {}

  // The name in at most `width` characters of UTF-8 (not padded). The cuts of so many
  // names are kept apart, then those before them no longer count (as on a new
  // page), so that a text of any length is cut in a bounded memory.
  static constexpr std::size_t kept_cuts = 1024;
  [[nodiscard]] std::string cell(std::string_view name);
  // A new page: the cuts before it no longer count.
  void new_page();

 private:
  std::size_t width_;
  // Only the names that were cut: those are the ones that could print alike.
  std::map<std::string, std::string, std::less<>> cut_of_name_;
  std::map<std::string, std::string, std::less<>> name_of_cut_;
};

// The name cut to `width` characters as NameCells cuts it when nothing else is on the
// page.
[[nodiscard]] std::string cut_name(std::string_view name, std::size_t width);

}  // namespace varn
