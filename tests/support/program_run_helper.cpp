// The launcher's go-between (tests/support/program_run.hpp): started in the test's
// place, it runs the program as its own child and reports on the descriptor it is
// given the child's process id, then the child's end. The child is forked from this
// small process, not from the test, so the peak memory wait4 gives for it is the
// program's own: a child forked from the test starts as a copy of all the test holds.
//
//   program_run_helper REPORT_FD PROGRAM ARGV0 ARG...
//
// Reports, each a RunReport: Started (the child's id) or Failed (execve's errno), then
// Ended (its wait status and peak resident memory). The helper keeps none of the
// standard descriptors, so the program alone holds its pipes. The program runs
// without transparent huge pages, so that its peak memory is the same on a machine
// that gives every large mapping pages of 2 MB.

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/program_run_report.hpp"

namespace {

void send(int fd, const varn::RunReport& report) {
  if (write(fd, &report, sizeof report) < 0) _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 127;
  const int report = static_cast<int>(std::strtol(argv[1], nullptr, 10));
  if (fcntl(report, F_SETFD, FD_CLOEXEC) != 0) return 127;
  int exec_failure[2];
  if (pipe2(exec_failure, O_CLOEXEC) != 0) return 127;
  const pid_t child = fork();
  if (child == 0) {
    (void)prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    execve(argv[2], argv + 3, environ);
    const int error = errno;
    if (write(exec_failure[1], &error, sizeof error) < 0) _exit(127);
    _exit(127);
  }
  if (child < 0) return 127;
  close(exec_failure[1]);
  for (int fd = 0; fd < 3; ++fd) close(fd);
  int error = 0;
  ssize_t n = 0;
  while ((n = read(exec_failure[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  send(report, n == static_cast<ssize_t>(sizeof error)
                   ? varn::RunReport{varn::RunReport::Failed, 0, error, 0}
                   : varn::RunReport{varn::RunReport::Started, child, 0, 0});
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 127;
  }
  send(report, {varn::RunReport::Ended, child, status, usage.ru_maxrss});
  return 0;
}
