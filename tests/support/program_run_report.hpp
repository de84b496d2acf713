#pragma once
// What the launcher's go-between (program_run_helper.cpp) tells the launcher
// (program_run.hpp) about the program it runs, one fixed-size record at a time.

#include <sys/types.h>

namespace varn {

struct RunReport {
  enum Kind : int { Started, Failed, Ended };
  Kind kind = Started;
  pid_t pid = -1;
  int value = 0;          // Failed: execve's errno; Ended: the wait status
  long peak_rss_kib = 0;  // Ended: ru_maxrss
};

}  // namespace varn
