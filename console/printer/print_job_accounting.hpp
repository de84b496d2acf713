#pragma once
// What became of the jobs a run gave the print service, from one question asked at
// the end of the run: every job the service still holds from the run's first job
// on, anyone's, with its state (and its name, for the user's own).
//
// A job is lost when the service canceled or aborted it, when it holds another job
// under its number (it gave the number out again, as a service that lost its jobs
// does), or when it no longer holds it unless every job it holds is newer: a service
// forgets finished jobs oldest first, so a job of the run older than every job it
// still holds was forgotten after it finished. A service that holds no job of the
// run at all has lost them all.

#include <string>
#include <vector>

namespace varn {

struct SentJob {
  int id = 0;
  std::string title;
};

struct HeldJob {
  int id = 0;
  int state = 0;     // the IPP job-state: 3 pending ... 7 canceled, 8 aborted, 9 completed
  std::string name;  // empty when the service does not say
};

struct LostJob {
  int id = 0;
  std::string title;
  std::string why;
};

// The lost jobs of `sent` (in the order sent), as `held` shows them.
[[nodiscard]] std::vector<LostJob> lost_jobs(const std::vector<SentJob>& sent,
                                             const std::vector<HeldJob>& held);

// The line for standard error about a lost job, and about jobs the service could not
// be asked about at all, e.g. "print jobs 3-7 and 9 may be lost: ...".
[[nodiscard]] std::string lost_job_line(const LostJob& job);
[[nodiscard]] std::string unasked_jobs_line(const std::vector<SentJob>& sent,
                                            const std::string& reason);

}  // namespace varn
