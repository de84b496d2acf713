#pragma once
// Load for a test that must hold under it: child processes that spin on the
// processor, one per core unless told otherwise, until the object ends (each killed
// by its process id and waited for).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace varn {

class BusyCores {
 public:
  explicit BusyCores(unsigned count = std::thread::hardware_concurrency()) {
    for (unsigned i = 0; i < count; ++i) {
      const pid_t child = fork();
      if (child == 0) {
        volatile unsigned long spin = 0;
        for (;;) {
          spin = spin + 1;
        }
      }
      if (child > 0) children_.push_back(child);
    }
  }
  ~BusyCores() {
    for (const pid_t child : children_) kill(child, SIGKILL);
    for (const pid_t child : children_) waitpid(child, nullptr, 0);
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

  [[nodiscard]] std::size_t count() const { return children_.size(); }

 private:
  std::vector<pid_t> children_;
};

}  // namespace varn
