#pragma once
// Standard output that is not the console: the characters of every item in the
// order written, a line end as CR LF. The line-fit rule counts columns from the
// last line end; no line end is inserted after column 80, as a stream has no rows.

#include <string>
#include <string_view>
#include <utility>

namespace varn {

class RedirectedOutput {
 public:
  static constexpr int columns = 80;

  // One item: a line end first when it does not fit in the rest of the row.
  void write_item(std::string_view text);
  // Characters with no line-fit rule (prompts, report texts).
  void write_text(std::string_view text);
  void end_line();

  // The bytes written since the last take.
  [[nodiscard]] std::string take() { return std::exchange(bytes_, {}); }
  [[nodiscard]] bool empty() const { return bytes_.empty(); }

 private:
  std::string bytes_;
  long column_ = 1;  // grows past 81 on a long line: nothing wraps a stream
};

}  // namespace varn
