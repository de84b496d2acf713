#pragma once
// For clang-tidy only (.clang-tidy passes it with -include). Clang 14 lacks the builtin
// that libstdc++ 12 needs for std::source_location, so <source_location> comes out empty
// and every file that names the type fails to parse. This stand-in, made of the older
// builtins that clang 14 does have, lets the analysis see the code as the compiler does.
// current() is constexpr, not consteval: clang 14 rejects a consteval call in a default
// argument.
// Never part of a build: the compilers that build the program have the real one.

#if defined(__clang__) && !__has_builtin(__builtin_source_location)
#include <source_location>  // first, so that its include guard keeps it out later

namespace std {  // NOLINT(cert-dcl58-cpp): the library's own type, which it leaves out

struct source_location {
  static constexpr source_location current(const char* file = __builtin_FILE(),
                                           const char* function = __builtin_FUNCTION(),
                                           unsigned line = __builtin_LINE(),
                                           unsigned column = __builtin_COLUMN()) noexcept {
    source_location here;
    here.file_ = file;
    here.function_ = function;
    here.line_ = line;
    here.column_ = column;
    return here;
  }
  constexpr source_location() noexcept = default;
  [[nodiscard]] constexpr const char* file_name() const noexcept { return file_; }
  [[nodiscard]] constexpr const char* function_name() const noexcept { return function_; }
  [[nodiscard]] constexpr unsigned line() const noexcept { return line_; }
  [[nodiscard]] constexpr unsigned column() const noexcept { return column_; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  unsigned line_ = 0;
  unsigned column_ = 0;
};

}  // namespace std
#endif
