#pragma once
// A text as a read-only FILE*, for code that reads a stream from the system.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace varn {

class MemoryFile {
 public:
  explicit MemoryFile(std::string text)
      : text_(std::move(text)),
        // fmemopen refuses a zero size; an empty text is then an empty file.
        file_(text_.empty() ? std::fopen("/dev/null", "r")
                            : fmemopen(text_.data(), text_.size(), "r")) {}
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  [[nodiscard]] std::FILE* get() const { return file_; }

 private:
  std::string text_;
  std::FILE* file_;
};

}  // namespace varn
