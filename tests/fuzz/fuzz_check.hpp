#pragma once
// The one way a fuzz target reports a broken property: it names the property and the
// input, then aborts, so that libFuzzer saves the input and the corpus replay fails.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/run_failure.hpp"

namespace varn::fuzz {

inline void require(bool holds, std::string_view property, std::string_view input,
                    CallSite where = CallSite::current()) {
  if (holds) return;
  std::fprintf(stderr, "%s:%u: property broken: %.*s\ninput (%zu bytes):", where.file_name(),
               where.line(), static_cast<int>(property.size()), property.data(), input.size());
  for (const char c : input) std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace varn::fuzz
