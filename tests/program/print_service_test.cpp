// The real program printing through a real print service: a private cupsd of the
// test's own (tests/support/print_service.hpp), reached through CUPS_SERVER. Each
// report and each plan sheet is one job, with the very bytes the device form gets;
// every fault ends the run with its failure report and leaves nothing to print twice.

#include "tests/support/print_service.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/tmux_pane.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;

const std::string high_band_pass = "450.0125\n460.0125\np";
const std::string low_band_pass = "150.05\n155.05\n0\n0\np";

class PrintServiceRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(service.ok()) << "the print service must start"; }

  // The private service's variables (its server, a home and a client configuration
  // folder of its own), then more of the run's own.
  Environment through_service(Environment more = {}) const {
    Environment env;
    for (const auto& [variable, value] : service.client_environment())
      env.push_back({variable, value});
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
  // The dialogue printing to VARN_PRINTER=printer, typed into while it runs.
  static Launch printing_to(const std::string& printer, Environment env) {
    env.insert(env.begin(), {"VARN_PRINTER", printer});
    return {.in = Input::pipe(), .env = std::move(env)};
  }
  static ProgramEnd run(const std::string& printer, const std::string& input,
                        const Environment& env) {
    RunningProgram program({}, printing_to(printer, env));
    program.type(input);
    return program.finish("0\n");
  }
  // A subcommand with --print, its printer through the private service.
  ProgramEnd print_subcommand(std::vector<std::string> args, const std::string& printer) const {
    args.emplace_back("--print");
    return run_program(args,
                       {.env = {{"CUPS_SERVER", service.server()}, {"VARN_PRINTER", printer}}});
  }
  // The bytes the same input prints to a file.
  std::string device_form(const std::string& input) const {
    const fs::path file = service.dir() / "device-form";
    fs::remove(file);
    run(file.string(), input, {});
    return read_text_file(file);
  }
  // Jobs of the queue that are not done: held, pending or printing.
  [[nodiscard]] std::string unfinished_jobs(const std::string& queue) const {
    return service.output_of({"lpstat", "-o", queue});
  }

  PrintService service;
};

// A sheet's bytes as a printer on paper in sheets gets them: a form feed before the
// first byte of every 66-line page but the first.
std::string with_form_feeds(const std::string& sheet) {
  std::string paged;
  int lines = 0;
  for (std::size_t at = 0; at < sheet.size(); ++at) {
    if (lines > 0 && lines % 66 == 0 && at > 0 && sheet[at - 1] == '\n') paged += '\f';
    paged += sheet[at];
    if (sheet[at] == '\n') ++lines;
  }
  return paged;
}

std::string failure_report(const std::string& message) {
  return "\r\n" + message + " in module VARNN    at address 0006:";
}

// The line on standard error: the printer, and why it failed in the service's words.
std::string failure_line(const std::string& printer, const std::string& reason) {
  return "varn: printer " + printer + ": " + reason + " (VARN_PRINTER chooses the printer)\n";
}

TEST_F(PrintServiceRun, EachReportIsOneJobWithTheDeviceFormsBytes) {
  ASSERT_TRUE(service.add_queue("desk"));
  const std::string input = high_band_pass + low_band_pass + high_band_pass;
  const std::string expected = device_form(input);
  ASSERT_NE(expected.find("  TRANSMIT  150.05 MHZ\r\n"), std::string::npos);

  const ProgramEnd end = run("cups:desk", input, through_service());
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(service.await_completed("desk", 3)) << service.completed_jobs("desk") << " jobs";
  EXPECT_EQ(service.paper("desk"), expected);
  // What the backend was handed with each job: its title, the pass's frequencies,
  // and its format.
  EXPECT_EQ(service.jobs("desk"),
            "varn 450.0125/460.0125 MHz text/plain\n"
            "varn 150.05/155.05 MHz text/plain\n"
            "varn 450.0125/460.0125 MHz text/plain\n");
}

// `varn plan --print`: the whole sheet, every page of it, is one job with the bytes
// the same command prints to a file.
TEST_F(PrintServiceRun, APlanSheetIsOneJobWithTheDeviceFormsBytes) {
  ASSERT_TRUE(service.add_queue("desk"));
  std::string plan = "tx_mhz\n";
  for (int i = 0; i < 40; ++i) plan += std::to_string(146000 + 25 * i) + "e-3\n";
  const fs::path plan_file = service.dir() / "radio.csv";
  std::ofstream(plan_file, std::ios::binary) << plan;
  // The named queue needs no HOME: only the server and the printer are set.
  const auto print_plan = [&](const std::string& printer) {
    return run_program({"plan", plan_file.string(), "--print"},
                       {.env = {{"CUPS_SERVER", service.server()}, {"VARN_PRINTER", printer}}});
  };
  const fs::path file = service.dir() / "sheet-device-form";
  ASSERT_EQ(print_plan(file.string()).status, 0);
  const std::string expected = read_text_file(file);
  ASSERT_NE(expected.find("PAGE 2"), std::string::npos) << "a sheet of more than one page";

  const ProgramEnd run = print_plan("cups:desk");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(service.await_completed("desk", 1)) << service.completed_jobs("desk") << " jobs";
  // The service's paper comes in sheets: a form feed begins every page but the first.
  EXPECT_EQ(service.paper("desk"), with_form_feeds(expected));
  EXPECT_EQ(service.jobs("desk"), "varn plan " + plan_file.string() + " text/plain\n");
}

// `varn chart --print` and `varn check --print`: the bench sheet as one job, titled
// with the subcommand and the channel, its bytes those a file printer gets.
TEST_F(PrintServiceRun, ABenchSheetIsOneJobTitledWithItsChannel) {
  ASSERT_TRUE(service.add_queue("desk"));
  const auto print = [&](const std::vector<std::string>& args, const std::string& printer) {
    return print_subcommand(args, printer);
  };
  const std::vector<std::string> chart{"chart", "146.52", "--if", "21.4"};
  const std::vector<std::string> check{"check", "446", "--tx", "N9"};
  const fs::path file = service.dir() / "bench-device-form";
  ASSERT_EQ(print(chart, file.string()).status, 0);
  ASSERT_EQ(print(check, file.string()).status, 1);  // the board differs
  const std::string expected = read_text_file(file);
  EXPECT_EQ(print(chart, "cups:desk").err, "");
  EXPECT_EQ(print(check, "cups:desk").err, "");
  EXPECT_TRUE(service.await_completed("desk", 2)) << service.completed_jobs("desk") << " jobs";
  EXPECT_EQ(service.paper("desk"), expected);
  EXPECT_EQ(service.jobs("desk"),
            "varn chart 146.52/146.52 MHz text/plain\n"
            "varn check 446/446 MHz text/plain\n");
}

// --print with --format pdf: the print service gets the PDF itself (application/pdf),
// byte for byte the file -o writes; a file printer gets the text sheet instead.
TEST_F(PrintServiceRun, APdfSheetGoesToTheServiceAsPdfAndToAFileAsText) {
  ASSERT_TRUE(service.add_queue("desk"));
  const auto print = [&](const std::vector<std::string>& args, const std::string& printer) {
    return print_subcommand(args, printer);
  };
  const fs::path pdf = service.dir() / "chart.pdf";
  const ProgramEnd printed =
      print({"chart", "146.52", "--format", "pdf", "-o", pdf.string()}, "cups:desk");
  EXPECT_EQ(printed.err, "");
  EXPECT_EQ(printed.status, 0);
  EXPECT_TRUE(service.await_completed("desk", 1)) << service.completed_jobs("desk") << " jobs";
  EXPECT_EQ(service.paper("desk"), read_text_file(pdf));
  EXPECT_TRUE(service.paper("desk").starts_with("%PDF-"));
  EXPECT_EQ(service.jobs("desk"), "varn chart 146.52/146.52 MHz application/pdf\n");

  const fs::path file = service.dir() / "text-printer";
  ASSERT_EQ(print({"chart", "146.52", "--format", "pdf", "-o", pdf.string()}, file.string()).status,
            0);
  std::string text = read_text_file(file);
  std::erase(text, '\r');
  EXPECT_EQ(text, run_program({"chart", "146.52", "--format", "sheet"}).out);
}

// "cups:" is the default destination: the user's lpoptions default before the
// server's.
TEST_F(PrintServiceRun, TheDefaultDestinationIsTheUsersThenTheServers) {
  ASSERT_TRUE(service.add_queue("office"));
  ASSERT_TRUE(service.add_queue("lab"));
  ASSERT_EQ(service.command({"lpadmin", "-d", "office"}), 0);
  const std::string report = device_form(high_band_pass);

  EXPECT_EQ(run("cups:", high_band_pass, through_service()).err, "");
  EXPECT_TRUE(service.await_completed("office", 1));
  EXPECT_EQ(service.paper("office"), report);

  fs::create_directories(service.dir() / ".cups");
  std::ofstream(service.dir() / ".cups" / "lpoptions") << "Default lab\n";
  EXPECT_EQ(run("cups:", high_band_pass, through_service()).err, "");
  EXPECT_TRUE(service.await_completed("lab", 1));
  EXPECT_EQ(service.paper("lab"), report);
  EXPECT_EQ(service.completed_jobs("office"), 1);
}

// The server closes a connection that stands idle; the next report still prints.
TEST_F(PrintServiceRun, AReportAfterALongPauseStillPrints) {
  ASSERT_TRUE(service.add_queue("desk"));
  RunningProgram program({}, printing_to("cups:desk", through_service()));
  program.type(high_band_pass);
  ASSERT_TRUE(service.await_completed("desk", 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // past its idle time
  program.type(high_band_pass);
  EXPECT_EQ(program.finish("0\n").err, "");
  EXPECT_TRUE(service.await_completed("desk", 2));
  EXPECT_EQ(service.paper("desk"), device_form(high_band_pass + high_band_pass));
}

TEST_F(PrintServiceRun, ADestinationOrServiceThatIsNotThereIsUnavailable) {
  ASSERT_TRUE(service.add_queue("desk"));
  struct Case {
    const char* name;
    std::string printer;
    std::string server;
    std::string reason;
  };
  const std::string no_server = (service.dir() / "no-such.sock").string();
  const Case cases[] = {
      {"no such queue", "cups:nosuch", service.server(), "The printer or class does not exist."},
      {"no default destination", "cups:", service.server(), "No default destination."},
      {"no server", "cups:desk", no_server,
       "cannot reach the print service at " + no_server + ": no such socket"},
  };
  for (const Case& c : cases) {
    const ProgramEnd end =
        run(c.printer, high_band_pass, through_service({{"CUPS_SERVER", c.server}}));
    EXPECT_NE(end.out.find(failure_report("Device unavailable")), std::string::npos)
        << c.name << "\n"
        << end.out;
    EXPECT_EQ(end.err, failure_line(c.printer, c.reason)) << c.name;
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(service.paper("desk"), "");
}

// A stopped or rejecting queue refuses the report that follows, whether it was so
// before the first report or became so after one: the run ends with "Device
// fault", what printed stays printed, and no job is left behind to print later.
TEST_F(PrintServiceRun, AStoppedOrRejectingQueueIsADeviceFault) {
  struct Case {
    const char* name;
    const char* command;
    int reports_before;
  };
  const Case cases[] = {
      {"disabled at the start", "cupsdisable", 0},
      {"rejecting at the start", "cupsreject", 0},
      {"disabled between two reports", "cupsdisable", 1},
      {"rejecting between two reports", "cupsreject", 1},
  };
  const auto reason = [](const Case& c, const std::string& queue) {
    return std::string(c.command) == "cupsdisable"
               ? "the printer is stopped"
               : "Destination \"" + queue + "\" is not accepting jobs.";
  };
  int queue_number = 0;
  for (const Case& c : cases) {
    const std::string queue = "q" + std::to_string(++queue_number);
    ASSERT_TRUE(service.add_queue(queue));
    RunningProgram program({}, printing_to("cups:" + queue, through_service()));
    if (c.reports_before > 0) {
      program.type(high_band_pass);
      ASSERT_TRUE(service.await_completed(queue, 1)) << c.name;
    }
    ASSERT_EQ(service.command({c.command, queue}), 0) << c.name;
    program.type(high_band_pass);
    const ProgramEnd end = program.finish("0\n");
    EXPECT_NE(end.out.find(failure_report("Device fault")), std::string::npos) << c.name << "\n"
                                                                               << end.out;
    EXPECT_EQ(end.err, failure_line("cups:" + queue, reason(c, queue))) << c.name;
    EXPECT_EQ(service.paper(queue), c.reports_before > 0 ? device_form(high_band_pass) : "")
        << c.name;
    EXPECT_EQ(service.completed_jobs(queue), c.reports_before) << c.name;
    EXPECT_EQ(unfinished_jobs(queue), "") << c.name;
  }
}

// A queue that does not let this user print refuses the job.
TEST_F(PrintServiceRun, AQueueThatDeniesTheUserIsPermissionDenied) {
  ASSERT_TRUE(service.add_queue("locked"));
  const passwd* me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr);
  ASSERT_EQ(service.command({"lpadmin", "-p", "locked", "-u", std::string("deny:") + me->pw_name}),
            0);
  const ProgramEnd end = run("cups:locked", high_band_pass, through_service());
  EXPECT_NE(end.out.find(failure_report("Permission denied")), std::string::npos) << end.out;
  EXPECT_EQ(end.err, failure_line("cups:locked", "Not allowed to print."));
  EXPECT_EQ(service.paper("locked"), "");
  EXPECT_EQ(unfinished_jobs("locked"), "");
}

TEST_F(PrintServiceRun, TheServiceStoppedDuringARunEndsItAtTheNextReport) {
  ASSERT_TRUE(service.add_queue("desk"));
  RunningProgram program({}, printing_to("cups:desk", through_service()));
  program.type(high_band_pass);
  ASSERT_TRUE(service.await_completed("desk", 1));
  service.stop();
  program.type(high_band_pass);
  const ProgramEnd end = program.finish("0\n");
  EXPECT_NE(end.out.find(failure_report("Device unavailable")), std::string::npos) << end.out;
  // The service cannot be asked at the end what became of the first report either.
  const std::string unreachable =
      "cannot reach the print service at " + service.server() + ": no such socket";
  EXPECT_EQ(end.err, failure_line("cups:desk", unreachable) +
                         "varn: printer cups:desk: print job 1 may be lost: the print service "
                         "could not be asked what became of it (" +
                         unreachable + ")\n");
  EXPECT_EQ(service.paper("desk"), device_form(high_band_pass)) << "the first report, once";
}

// A server that takes connections and never answers: a listening socket nobody
// reads from.
int silent_server(const std::string& path) {
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (listener < 0 ||
      bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 4) != 0)
    return -1;
  return listener;
}

// "Device timeout" once the (shortened) timeout has passed.
TEST_F(PrintServiceRun, AServiceThatNeverAnswersIsATimeout) {
  const std::string path = (service.dir() / "silent.sock").string();
  const int listener = silent_server(path);
  ASSERT_GE(listener, 0);

  const ProgramEnd end =
      run("cups:desk", high_band_pass,
          through_service({{"CUPS_SERVER", path}, {"VARN_PRINTER_TIMEOUT_MS", "500"}}));
  EXPECT_NE(end.out.find(failure_report("Device timeout")), std::string::npos) << end.out;
  EXPECT_EQ(end.err,
            "varn: printer cups:desk: the print service did not answer for 500 ms "
            "(VARN_PRINTER chooses the printer)\n");
  close(listener);
}

// At a terminal, the keyboard is still read while the service keeps the program
// waiting: Ctrl+C is the break end, long before the 30 seconds are up.
TEST(PrintServiceAtATerminal, CtrlCWhileTheServiceDoesNotAnswerIsTheBreakEnd) {
  const ScratchDir dir("varn-silent-service");
  const std::string path = (dir / "silent.sock").string();
  const int listener = silent_server(path);
  ASSERT_GE(listener, 0);
  {
    TmuxPane pane(
        "varn-service-test",
        pane_command({}, {.env = {{"CUPS_SERVER", path}, {"VARN_PRINTER", "cups:desk"}}}));
    enter_high_band_pass(pane);
    const auto started = std::chrono::steady_clock::now();
    pane.type("p");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_FALSE(pane.ended()) << "the report waits for the service";
    pane.keys({"C-c"});
    EXPECT_SCREEN(pane, pane.shows("*Break*") && pane.shows("Hit any key to return to system"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // past the pause before the key wait
    pane.type("y");
    expect_terminal_put_back(pane);
    EXPECT_EQ(pane.exit_status(), "0\n");
  }
  close(listener);
}

// ---- What became of the jobs -----------------------------------------------------------

// The shared objects a running program has mapped.
std::string mapped_objects(pid_t pid) {
  return read_text_file("/proc/" + std::to_string(pid) + "/maps");
}

// The print service's client library is loaded when a queue is first used, not at
// start-up: a run that prints to a file never has it.
TEST_F(PrintServiceRun, TheClientLibraryIsLoadedWhenAQueueIsFirstUsed) {
  ASSERT_TRUE(service.add_queue("desk"));
  for (const bool through_the_service : {false, true}) {
    const std::string printer =
        through_the_service ? "cups:desk" : (service.dir() / "file-printer").string();
    RunningProgram program({}, printing_to(printer, through_service()));
    EXPECT_EQ(mapped_objects(program.pid()).find("libcups"), std::string::npos) << printer;
    // Printed, and waiting for the next pass.
    program.type(high_band_pass);
    ASSERT_TRUE(eventually([&] {
      return through_the_service ? !service.received("desk").empty()
                                 : !read_text_file(printer).empty();
    }));
    EXPECT_EQ(mapped_objects(program.pid()).find("libcups.so.2") != std::string::npos,
              through_the_service)
        << printer;
    const ProgramEnd end = program.finish("0\n");
    EXPECT_EQ(end.err, "") << printer;
  }
}

// A machine without the client library (its name pointed elsewhere, for the test)
// says so when the report is printed; the run ends as for any printer not there.
TEST_F(PrintServiceRun, WithoutTheClientLibraryTheQueueIsUnavailable) {
  ASSERT_TRUE(service.add_queue("desk"));
  const ProgramEnd end =
      run("cups:desk", high_band_pass,
          through_service({{"VARN_PRINT_SERVICE_CLIENT", "libvarn-no-such-client.so.2"}}));
  EXPECT_NE(end.out.find(failure_report("Device unavailable")), std::string::npos) << end.out;
  EXPECT_EQ(end.err,
            failure_line("cups:desk",
                         "print service client not installed (libvarn-no-such-client.so.2: "
                         "cannot open shared object file: No such file or directory)"));
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(service.received("desk").size(), 0U);
}

// The service killed while it holds a report it took: the next report finds no
// service, and the end of the run names the report it could not account for.
TEST_F(PrintServiceRun, AReportTheServiceLostWhenItWasKilledIsNamed) {
  ASSERT_TRUE(service.add_queue("desk", QueueBackend::Hold));
  RunningProgram program({}, printing_to("cups:desk", through_service()));
  program.type(high_band_pass);
  ASSERT_TRUE(eventually([&] { return service.received("desk").size() == 1; }))
      << "the printer holds the first report";
  const std::string socket = service.server();
  service.kill_daemon();
  program.type(high_band_pass);
  const ProgramEnd end = program.finish("0\n");
  EXPECT_NE(end.out.find(failure_report("Device unavailable")), std::string::npos) << end.out;
  const std::string refused =
      "cannot reach the print service at " + socket + ": Connection refused";
  EXPECT_EQ(end.err, failure_line("cups:desk", refused) +
                         "varn: printer cups:desk: print job 1 may be lost: the print service "
                         "could not be asked what became of it (" +
                         refused + ")\n");
  EXPECT_EQ(end.status, 0) << "the dialogue ends as after any printer failure";
}

// A report the service aborted (its printer failed it) is named at the end of the
// run; the reports before and after it that printed are not.
TEST_F(PrintServiceRun, AReportTheServiceAbortedIsNamedAtTheEnd) {
  ASSERT_TRUE(service.add_queue("desk"));
  ASSERT_TRUE(service.add_queue("broken", QueueBackend::Fail));
  RunningProgram program({}, printing_to("cups:broken", through_service()));
  program.type(high_band_pass);
  ASSERT_TRUE(service.await_completed("broken", 1)) << "aborted jobs are listed as done";
  const ProgramEnd end = program.finish("0\n");
  EXPECT_EQ(end.err,
            "varn: printer cups:broken: print job 1 (varn 450.0125/460.0125 MHz) is lost: the "
            "print service aborted it\n");
  EXPECT_EQ(end.status, 0);

  const ProgramEnd fine = run("cups:desk", high_band_pass + low_band_pass, through_service());
  EXPECT_EQ(fine.err, "") << "printed jobs are not named";
}

// A subcommand's job that the service cannot account for at the end is named, and
// the run fails, though the sheet itself went out.
TEST(PrintServiceAccounting, AJobTheServiceCannotAccountForFailsTheSubcommand) {
  PrintService service({.answers_job_lists = false});
  ASSERT_TRUE(service.ok());
  ASSERT_TRUE(service.add_queue("desk"));
  const Environment env = service.program_environment("cups:desk");
  const ProgramEnd end = run_program({"chart", "146.52", "--print"}, {.env = env});
  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.out.find("146.52"), std::string::npos) << "the answer is written all the same";
  EXPECT_EQ(end.err,
            "varn: printer cups:desk: print job 1 may be lost: the print service could not be "
            "asked what became of it (Forbidden)\n");
  EXPECT_TRUE(eventually([&] { return service.completed_job_count() == 1; }));
}

// A job the service stops taking on the way (here: longer than it takes a request)
// is canceled, not left waiting empty for the rest, and the reason on standard error
// is the failure itself. The service answers and closes while the report is still
// coming; where its close resets the connection, the answer is lost on the way and
// the closed connection is all there is to say.
TEST(PrintServiceAccounting, AJobThatFailsOnTheWayIsCanceled) {
  PrintService service({.max_request_kib = 16});
  ASSERT_TRUE(service.ok());
  ASSERT_TRUE(service.add_queue("desk"));
  std::string plan = "tx_mhz\n";
  for (int i = 0; i < 400; ++i) plan += std::to_string(146000 + 25 * i) + "e-3\n";
  ScratchDir scratch("varn-large-plan");
  const fs::path plan_file = scratch.path() / "radio.csv";
  std::ofstream(plan_file, std::ios::binary) << plan;
  const Environment env = service.program_environment("cups:desk");
  const ProgramEnd end = run_program({"plan", plan_file.string(), "--print"}, {.env = env});
  EXPECT_EQ(end.status, 1);
  const std::string refused =
      "varn: Device fault: printer cups:desk: the print service refused the report (413 "
      "Request Entity Too Large) (VARN_PRINTER chooses the printer)\n";
  const std::string closed =
      "varn: Device I/O error: printer cups:desk: the print service closed the connection when "
      "the report was finished (VARN_PRINTER chooses the printer)\n";
  EXPECT_TRUE(end.err == refused || end.err == closed) << end.err;
  EXPECT_EQ(service.output_of({"lpstat", "-o", "desk"}), "") << "no job left pending";
  // The job was made, then canceled.
  EXPECT_NE(service.output_of({"lpstat", "-W", "completed", "-o", "desk"}), "");
  EXPECT_EQ(service.received("desk").size(), 0U);
}

}  // namespace
}  // namespace varn
