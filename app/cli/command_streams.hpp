#pragma once
// Where a subcommand writes while it runs, for an answer too long to hold (a channel
// plan of any length): its output as it is made, and its lines for standard error as
// they come. An answer that fits in memory goes back in the CommandResult instead.

#include <string_view>

namespace varn {

class CommandStreams {
 public:
  CommandStreams() = default;
  CommandStreams(const CommandStreams&) = delete;
  CommandStreams& operator=(const CommandStreams&) = delete;
  virtual ~CommandStreams() = default;

  // Standard output. A failed write ends the run with the Quiet RunFailure whose
  // detail is "standard output: REASON", as a lost output ends the dialogue.
  virtual void out(std::string_view text) = 0;
  // Standard error; nothing is left to tell when it fails.
  virtual void err(std::string_view text) = 0;
  // Whether standard output is a regular file that standard error does not write
  // into: its text may then go in any pieces, nothing shows between them.
  [[nodiscard]] virtual bool out_is_own_file() const { return false; }
};

}  // namespace varn
