// A long run through a healthy print service while every core of the machine is
// kept busy: a thousand reports, each one a job the service completes, none left
// pending, and nothing on standard error. A busy service answers late and in
// pieces; no report may fail for it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/busy_cores.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/print_service.hpp"
#include "tests/support/program_run.hpp"

namespace varn {
namespace {

constexpr int report_count = 1000;

TEST(PrintServiceUnderLoad, AThousandReportsInOneRunAllPrint) {
  // The log in full would cost the busy service more than the reports do.
  PrintService service({.debug_log = false});
  ASSERT_TRUE(service.ok());
  ASSERT_TRUE(service.add_queue("desk"));
  const Environment env = service.program_environment("cups:desk");

  const std::string pass = "450.0125\n460.0125\np";
  ScratchDir scratch("varn-report-form");
  const std::string file = (scratch.path() / "report").string();
  ASSERT_EQ(
      run_program({}, {.in = Input::bytes(pass + "0\n"), .env = {{"VARN_PRINTER", file}}}).status,
      0);
  const std::string report = read_text_file(file);
  ASSERT_NE(report, "");

  std::string input;
  for (int i = 0; i < report_count; ++i) input += pass;
  input += "0\n";
  ProgramEnd end;
  {
    const BusyCores load;
    ASSERT_GT(load.count(), 0U);
    end = run_program({}, {.in = Input::bytes(input), .env = env});
    EXPECT_TRUE(eventually([&] { return service.completed_job_count() >= report_count; },
                           std::chrono::seconds(120)))
        << service.completed_job_count() << " jobs completed";
  }
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(service.completed_job_count(), report_count);
  EXPECT_EQ(service.output_of({"lpstat", "-o", "desk"}), "") << "no job pending";
  const std::vector<ReceivedJob> jobs = service.received("desk");
  ASSERT_EQ(jobs.size(), static_cast<std::size_t>(report_count));
  for (const ReceivedJob& job : jobs) {
    ASSERT_EQ(job.bytes, report) << "job " << job.id;
    ASSERT_EQ(job.title, "varn 450.0125/460.0125 MHz") << "job " << job.id;
  }
}

}  // namespace
}  // namespace varn
