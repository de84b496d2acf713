/*
 * Checks how a print run's jobs are accounted for afterwards, by the exact lines a user would
 * read. One test gives lost_jobs the jobs sent and the jobs the service still holds, then turns
 * each loss into its line; the other covers the line for jobs whose fate could not be asked.
 * Neither needs a print service, since both sides are plain lists.
 */
#include "console/printer/print_job_accounting.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varn {
namespace {

constexpr int pending = 3;
constexpr int processing = 5;
constexpr int canceled = 7;
constexpr int aborted = 8;
constexpr int completed = 9;

// Comparing finished lines checks which jobs are lost, their order and the reason given for each,
// all at once.
std::vector<std::string> lines_of(const std::vector<LostJob>& lost) {
  std::vector<std::string> lines;
  lines.reserve(lost.size());
  for (const LostJob& job : lost) lines.push_back(lost_job_line(job));
  return lines;
}

TEST(PrintJobAccounting, AJobIsLostWhenTheServiceDroppedItNotWhenItForgotItFinished) {
  const std::vector<SentJob> three = {
      {10, "varn 1/1 MHz"}, {11, "varn 2/2 MHz"}, {12, "varn 3/3 MHz"}};
  struct Case {
    const char* name;
    std::vector<SentJob> sent;
    std::vector<HeldJob> held;
    std::vector<std::string> lines;
  };
  // A missing job is judged by the lowest number still held. With only 12 and 13 held, 10 and 11
  // lie below it and count as finished and forgotten; with 10 and 12 held, 11 lies above 10, so
  // its absence is a loss. With nothing held there is no such bound, and every job sent is lost.
  const Case cases[] = {
      {"finished, printing and waiting jobs are kept",
       three,
       {{10, completed, "varn 1/1 MHz"}, {11, processing, ""}, {12, pending, "varn 3/3 MHz"}},
       {}},
      {"canceled and aborted jobs are lost",
       three,
       {{10, canceled, ""}, {11, completed, ""}, {12, aborted, ""}},
       {"print job 10 (varn 1/1 MHz) is lost: it was canceled",
        "print job 12 (varn 3/3 MHz) is lost: the print service aborted it"}},
      {"the oldest jobs forgotten after they finished, as a full service does",
       three,
       {{12, completed, ""}, {13, pending, "someone else's"}},
       {}},
      {"every job forgotten, but a newer one of someone else's held",
       three,
       {{40, pending, ""}},
       {}},
      {"a newer job missing while an older one is held: lost",
       three,
       {{10, completed, ""}, {12, completed, ""}},
       {"print job 11 (varn 2/2 MHz) is lost: the print service no longer knows it"}},
      {"a service that holds nothing from the run's first job on lost them all",
       {{10, "varn 1/1 MHz"}, {11, "varn 2/2 MHz"}},
       {},
       {"print job 10 (varn 1/1 MHz) is lost: the print service no longer knows it",
        "print job 11 (varn 2/2 MHz) is lost: the print service no longer knows it"}},
      {"its number under another name: the service gave it out again",
       three,
       {{10, completed, "varn 1/1 MHz"}, {11, pending, "another job"}, {12, completed, ""}},
       {"print job 11 (varn 2/2 MHz) is lost: the print service gave its number to another job"}},
      {"its number twice in the run: the first is lost, the second stands",
       {{10, "varn 1/1 MHz"}, {11, "varn 2/2 MHz"}, {11, "varn 3/3 MHz"}},
       {{10, completed, ""}, {11, completed, "varn 3/3 MHz"}},
       {"print job 11 (varn 2/2 MHz) is lost: the print service gave its number to another job"}},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
  // which one failed.
  for (const Case& c : cases) EXPECT_EQ(lines_of(lost_jobs(c.sent, c.held)), c.lines) << c.name;
}

TEST(PrintJobAccounting, JobsTheServiceCouldNotBeAskedAboutAreNamedInRanges) {
  const auto sent = [](const std::vector<int>& ids) {
    std::vector<SentJob> jobs;
    jobs.reserve(ids.size());
    for (const int id : ids) jobs.push_back({id, "varn"});
    return jobs;
  };
  EXPECT_EQ(unasked_jobs_line(sent({7}), "Connection refused"),
            "print job 7 may be lost: the print service could not be asked what became of it "
            "(Connection refused)");
  // Three or more numbers in a row shrink to a range, as 3 to 7 do, but the pair 11 and 12 stays
  // two numbers, with "and" before the last item.
  EXPECT_EQ(unasked_jobs_line(sent({3, 4, 5, 6, 7, 9, 11, 12}), "why"),
            "print jobs 3-7, 9, 11 and 12 may be lost: the print service could not be asked what "
            "became of them (why)");
}

}  // namespace
}  // namespace varn
