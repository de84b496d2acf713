#pragma once
// The place in the program that made a call, taken as a default argument at the
// call. Our own small type rather than CallSite, which the clang
// release on this platform cannot compile with its standard library.

#include <cstdint>

namespace varn {

class CallSite {
 public:
  // In a default argument, the builtins name the line of the caller.
  static constexpr CallSite current(const char* file = __builtin_FILE(),
                                    std::uint_least32_t line = __builtin_LINE()) noexcept {
    CallSite site;
    site.file_ = file;
    site.line_ = line;
    return site;
  }

  [[nodiscard]] constexpr const char* file_name() const noexcept { return file_; }
  [[nodiscard]] constexpr std::uint_least32_t line() const noexcept { return line_; }

 private:
  const char* file_ = "";
  std::uint_least32_t line_ = 0;
};

}  // namespace varn
