#pragma once
// The terminfo database, read through one entry object: the only place the program
// calls the terminfo library. What the screen and the keyboard read from an entry is
// listed where they read it (screen/terminal_caps.cpp, keyboard/terminfo_keys.cpp).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// What a capability template does with its parameters, read from its % codes as
// the terminfo library reads them to decide what it fetches: the highest parameter
// number pushed (%p1 to %p9), and whether any value is written or measured as a
// text (%s, a printf form ending in s, %l). The library fetches such a parameter
// as a pointer, so a template that does so must never get numbers.
struct ParameterUse {
  int highest = 0;
  bool reads_text = false;
};
[[nodiscard]] ParameterUse scan_parameters(std::string_view capability);

// True when the template can be given `count` numbers: it uses no parameter beyond
// them and reads none as a text.
[[nodiscard]] bool takes_numbers(std::string_view capability, int count);

// A capability template with two numeric parameters filled in (cup, csr), delay
// marks kept; empty when the template does not expand, or does not take two
// numbers (takes_numbers).
[[nodiscard]] std::string expand_parameters(const std::string& capability, int first, int second);

}  // namespace varn
