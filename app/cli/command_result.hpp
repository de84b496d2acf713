#pragma once
// What the command line hands back to the program's entry: run the dialogue, or write
// these texts and exit with this status.

#include <string>

namespace varn {

struct CommandResult {
  bool run_dialogue = true;  // no arguments: run the program as it has always run
  int exit_status = 0;       // when run_dialogue is false
  std::string out;           // text for standard output
  std::string err;           // text for standard error (warnings, a usage error)
};

}  // namespace varn
