/*
 * Compares the jobs a run sent with those the print service holds and words the result for the
 * user. lost_jobs() gives each sent job at most one reason, and lost_job_line() turns such a
 * result into text. unasked_jobs_line() takes the sent list directly, for when there is no held
 * list to compare.
 */
#include "console/printer/print_job_accounting.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

namespace varn {

namespace {

constexpr int job_canceled = 7;
constexpr int job_aborted = 8;

// "3-7 and 9", "3, 5 and 9": the numbers in order, runs of three or more as ranges.
std::string number_list(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  // std::unique drops only neighbouring duplicates, so the sort must come first.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    // Here i and j are the first and last index of a run: 3 to 7 gives j - i = 4 and "3-7", while
    // 3, 4 gives 1 and stays two parts.
    if (j - i >= 2) {
      parts.push_back(std::to_string(numbers[i]) + "-" + std::to_string(numbers[j]));
    } else {
      for (std::size_t k = i; k <= j; ++k) parts.push_back(std::to_string(numbers[k]));
    }
    i = j + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::vector<LostJob> lost_jobs(const std::vector<SentJob>& sent, const std::vector<HeldJob>& held) {
  // Stays 0 when nothing is held, which the test below takes as every missing job being lost.
  int oldest_held = 0;
  for (const HeldJob& job : held)
    if (oldest_held == 0 || job.id < oldest_held) oldest_held = job.id;
  std::vector<LostJob> lost;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const SentJob& job = sent[i];
    // When a number was sent twice, only the last job with it can still be the one held; the
    // earlier ones are lost.
    const auto again = std::find_if(sent.begin() + static_cast<std::ptrdiff_t>(i) + 1, sent.end(),
                                    [&](const SentJob& later) { return later.id == job.id; });
    const auto found =
        std::find_if(held.begin(), held.end(), [&](const HeldJob& h) { return h.id == job.id; });
    std::string why;
    if (again != sent.end() ||
        (found != held.end() && !found->name.empty() && found->name != job.title)) {
      why = "the print service gave its number to another job";
    } else if (found == held.end()) {
      // With 5 and 8 held, a missing job 6 is lost, but a missing job 3 is older than both and
      // leaves the reason empty, so it is not reported.
      if (oldest_held == 0 || oldest_held < job.id) why = "the print service no longer knows it";
    } else if (found->state == job_canceled) {
      why = "it was canceled";
    } else if (found->state == job_aborted) {
      why = "the print service aborted it";
    }
    if (!why.empty()) lost.push_back({job.id, job.title, why});
  }
  return lost;
}

std::string lost_job_line(const LostJob& job) {
  return "print job " + std::to_string(job.id) + " (" + job.title + ") is lost: " + job.why;
}

std::string unasked_jobs_line(const std::vector<SentJob>& sent, const std::string& reason) {
  std::vector<int> numbers;
  numbers.reserve(sent.size());
  for (const SentJob& job : sent) numbers.push_back(job.id);
  const bool one = sent.size() == 1;
  return std::string(one ? "print job " : "print jobs ") + number_list(numbers) +
         " may be lost: the print service could not be asked what became of " +
         (one ? "it" : "them") + " (" + reason + ")";
}

}  // namespace varn
