#pragma once
// The input of a command that reads it more than once, as the plan does (every row
// checked before anything is written, then read again to be written), so that every
// pass reads the same bytes:
//   - a regular file is read again from where it stood when the run began;
//   - anything else (a pipe, a terminal, a device) is copied, as the first pass reads
//     it, into an unnamed temporary file, which the later passes read. A pass that stops
//     early (a bad row) has copied no further than it read.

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

  // A stream from the start of the input for the next pass (the previous one is
  // closed), or nullptr with errno set.
  [[nodiscard]] std::FILE* next_pass();
  // The errno of a failed write into the temporary copy, else 0. A read of the first
  // pass then fails with the same errno.
  [[nodiscard]] int copy_error() const noexcept;

  struct Copy;  // the first pass's reading, copied as it goes

 private:
  void close_pass() noexcept;

  int fd_ = -1;
  bool owned_ = false;   // opened here, not standard input
  bool reread_ = false;  // read again in place; else copied
  off_t start_ = 0;
  int passes_ = 0;
  int open_error_ = 0;
  std::unique_ptr<Copy> copy_;
  std::FILE* pass_ = nullptr;
};

}  // namespace varn
