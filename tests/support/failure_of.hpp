#pragma once
// The RunFailure a call raises, or nothing when it returns normally.

#include <optional>
#include <utility>

#include "console/run_failure.hpp"

namespace varn {

template <class Call>
std::optional<RunFailure> failure_of(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const RunFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

}  // namespace varn
