#pragma once
// A command line the program cannot follow. It never leaves app/: the command line
// turns it into the GNU-style message on standard error and exit status 2.

#include <stdexcept>
#include <string>

namespace varn {

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace varn
