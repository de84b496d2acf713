#pragma once
// The input of a command that reads it more than once, as the plan does (every row
// checked before anything is written, then read again to be written): a regular file
// is read again from where it stood when the run began; anything else (a pipe, a
// terminal, a device) gives one pass only, and its reader keeps what later passes need
// (the plan its rows, row_spool.hpp).

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>

namespace varn {

class PassInput {
 public:
  // `path` "-" is standard input. Nothing is read yet.
  explicit PassInput(const std::string& path);
  PassInput(const PassInput&) = delete;
  PassInput& operator=(const PassInput&) = delete;
  ~PassInput();

  // The errno that kept the input from being opened (EISDIR for a folder), else 0.
  [[nodiscard]] int open_error() const noexcept { return open_error_; }
  // The input's own descriptor, to tell whether an output would be written over it.
  [[nodiscard]] int fd() const noexcept { return fd_; }
  // Whether a pass after the first can read the same bytes again.
  [[nodiscard]] bool rereadable() const noexcept { return reread_; }

  // A stream from the start of the input for the next pass (the previous one is
  // closed), or nullptr with errno set (ESPIPE for a second pass of an input that is
  // not rereadable).
  [[nodiscard]] std::FILE* next_pass();

 private:
  void close_pass() noexcept;

  int fd_ = -1;
  bool owned_ = false;   // opened here, not standard input
  bool reread_ = false;  // a regular file, read again in place
  off_t start_ = 0;
  int passes_ = 0;
  int open_error_ = 0;
  std::FILE* pass_ = nullptr;
  // The pass's stream buffer, given to it: a stream that makes its own takes the default
  // size whatever it is asked for, and reads its input 8 KiB a call.
  std::unique_ptr<char[]> buffer_;
};

}  // namespace varn
