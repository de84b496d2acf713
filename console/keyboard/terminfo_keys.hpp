#pragma once
// The key strings a terminal's terminfo entry gives for the keys the console knows.

#include <vector>

#include "console/keyboard/key_decoder.hpp"

namespace varn {

// Empty when `term` is null, empty or names no terminfo entry. The terminfo
// library's current terminal is left as it was, so this may run beside the
// terminal back end's own set-up.
[[nodiscard]] std::vector<KeyDecoder::Binding> terminfo_key_bindings(const char* term);

}  // namespace varn
