#pragma once
// The answers of the command line written out, where a failed write is an error: a
// full disk, a closed standard output or a reader gone away (with SIGPIPE ignored;
// by default the signal ends the program quietly, as a pipeline expects). Text from
// the input (a cell quoted in an error message, a name) reaches a terminal or
// standard error with its control characters shown as '?', as the screen shows them,
// so that a plan file cannot retitle, clear or reprogram the terminal.

#include <string>
#include <string_view>

#include "app/cli/command_streams.hpp"

namespace varn {

// Writes `out` to standard output and `err` to standard error. When standard output
// fails, says so on standard error ("varn: standard output: No space left on device")
// and returns 1; otherwise returns `status`.
[[nodiscard]] int write_answer(std::string_view out, std::string_view err, int status);

// The same on any two descriptors, for tests.
[[nodiscard]] int write_answer(int out_fd, int err_fd, std::string_view out, std::string_view err,
                               int status);

// The text with every control character but the line feed shown as '?': C0, DEL, the
// C1 range in UTF-8 (U+0080 to U+009F) and a byte of that range on its own, which an
// 8-bit terminal would take as a control (0x9B is CSI).
[[nodiscard]] std::string shown_controls(std::string_view text);

// Standard output and standard error as a subcommand's streams, each text written at
// once; standard output shows control characters as '?' when it is a terminal,
// standard error always.
class DescriptorStreams final : public CommandStreams {
 public:
  DescriptorStreams(int out_fd, int err_fd);
  void out(std::string_view text) override;
  void err(std::string_view text) override;
  [[nodiscard]] bool out_is_own_file() const override { return out_is_own_file_; }

 private:
  int out_fd_;
  int err_fd_;
  bool out_is_terminal_;
  bool out_is_own_file_;
};

}  // namespace varn
