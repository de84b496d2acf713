#pragma once
// A file that is created or replaced only when everything meant for it has been
// written: the text goes to a new file beside it, which takes the file's name in one
// rename at commit(), so that a reader never sees it half-written. Without a commit,
// the new file is removed again and the old one stays as it was.

#include <string>
#include <string_view>

namespace varn {

class ReplacedFile {
 public:
  explicit ReplacedFile(std::string path);
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;
  ~ReplacedFile();

  // The errno that kept the new file from being made, else 0.
  [[nodiscard]] int open_error() const noexcept { return error_; }
  // Keeps the first errno of a failed write for commit().
  void write(std::string_view text);
  // Writes through to the disk and puts the new file in the old one's place: 0, or
  // the errno of the first step that failed (the old file then stays).
  [[nodiscard]] int commit();

 private:
  void discard() noexcept;

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace varn
