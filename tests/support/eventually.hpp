#pragma once
// Waiting for what another process brings about: a program in a pane, a print
// service, a run left going.

#include <chrono>
#include <functional>
#include <thread>

namespace varn {

// True as soon as the condition holds; false after ten seconds, or the patience given
// (the test then fails with what it shows of the other side).
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::seconds patience = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

}  // namespace varn
