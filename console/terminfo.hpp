#pragma once
// The terminfo database, read through one entry object: the only place the program
// calls the terminfo library. What the screen and the keyboard read from an entry is
// listed where they read it (screen/terminal_caps.cpp, keyboard/terminfo_keys.cpp).

#include <memory>
#include <optional>
#include <string>

struct term;  // the terminfo library's terminal, kept opaque here

namespace varn {

// One terminal type's entry. Reading it leaves the library's current terminal as it
// was, and the entry is freed when the object goes, on every path alike.
class TerminfoEntry {
 public:
  // Empty when `type` is null, empty or names no entry.
  [[nodiscard]] static std::optional<TerminfoEntry> read(const char* type);

  // The string capability `name` as the entry spells it (delay marks kept); empty
  // when the entry lacks it or `name` is no string capability.
  [[nodiscard]] std::string string(const char* name) const;
  // The boolean capability `name`; false when the entry lacks it.
  [[nodiscard]] bool flag(const char* name) const;

 private:
  struct Release {
    void operator()(::term* entry) const;
  };
  explicit TerminfoEntry(::term* entry) : entry_(entry) {}
  std::unique_ptr<::term, Release> entry_;
};

// A capability template with two numeric parameters filled in (cup, csr), delay
// marks kept; empty when the template does not expand.
[[nodiscard]] std::string expand_parameters(const std::string& capability, int first, int second);

}  // namespace varn
