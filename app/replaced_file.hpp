#pragma once
// An output file that changes only when everything meant for it has been written, and
// only in the way its kind allows:
//   - a missing name or a regular file of one link: the text goes to a new file beside
//     it, which takes the name in one rename at commit() (its mode and owner kept), so
//     that a reader never sees it half-written;
//   - a symbolic link: followed, and its target written by these same rules; the link
//     stays as it was;
//   - a regular file of several links, a character or block device, a FIFO, a socket,
//     or a name that leads through /proc (/dev/stdout): the text waits in an unnamed
//     file and is written into the file itself at commit(), never replacing it.
// Without a commit nothing changes and the waiting text is removed; so does an ending
// signal (see ending_signals.hpp) remove the new file beside the old.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "app/files/ending_signals.hpp"

namespace varn {

class ReplacedFile {
 public:
  explicit ReplacedFile(std::string path);
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;
  ~ReplacedFile();

  // The errno that kept the output from being prepared, else 0.
  [[nodiscard]] int open_error() const noexcept { return error_; }
  // Keeps the first errno of a failed write for commit().
  void write(std::string_view text);
  // Publishes the text: 0, or the errno of the first step that failed (a file that is
  // replaced then stays as it was).
  [[nodiscard]] int commit();

 private:
  void prepare_replacement(const std::string& target);
  void prepare_in_place();
  [[nodiscard]] int write_in_place();
  void discard() noexcept;

  std::string path_;             // as given
  std::string target_;           // the file that takes the text: path_ with its links followed
  bool in_place_ = false;        // written into target_ at commit, not renamed over it
  SignalRemovedFile temporary_;  // the new file beside target_, while it has a name
  int fd_ = -1;
  int error_ = 0;
};

// Whether `path` names the file open as `fd` (through any link): the device and inode
// of both agree. A path that does not exist names no open file.
[[nodiscard]] bool names_open_file(const std::string& path, int fd);

}  // namespace varn
