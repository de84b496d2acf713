// varn plan against inputs made to exhaust it and runs cut short, through the built
// program: a plan beyond the bounds of a row ends at its line in a small memory, a long
// plan is written in the memory of a short one in every format and to every
// destination, a signal or the file size limit leaves no temporary file behind, and a
// cell made of terminal controls reaches standard error harmless.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// The memory a plan may take beyond a run of a one-row plan: its buffers (a row of 64
// KiB, the reading blocks, the writers' 64 KiB before each hand-over, the lists' 64 KiB,
// a printer's megabyte), with room to spare. Without the bounds, each run below took
// more than this: the input, or the output, held whole. AddressSanitizer's allocator
// keeps every size class in a region of its own and a freed block for its own class
// only, so a long plan's mix of sizes leaves more of it resident (seen: 2 to 7 MB).
constexpr long margin_kib = (sanitized ? 10 : 4) * 1024;

// AddressSanitizer keeps freed memory aside for a while (256 MB of it by default), so
// that a run which frees as much as it takes still grows; without that it measures
// what the program holds.
Environment measured_memory() {
  if (!sanitized) return {};
  const char* options = std::getenv("ASAN_OPTIONS");
  return {{"ASAN_OPTIONS", std::string(options != nullptr ? options : "") +
                               ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"}};
}

// A file written piece by piece, so that the test's own memory (which a child starts
// with) stays small however large the file.
class FileMaker {
 public:
  explicit FileMaker(const std::filesystem::path& path) : out_(path, std::ios::binary) {}
  FileMaker& add(const std::string& text, std::size_t times = 1) {
    for (std::size_t i = 0; i < times; ++i) out_ << text;
    return *this;
  }

 private:
  std::ofstream out_;
};

class PlanBounds : public ::testing::Test {
 protected:
  // The peak of a short plan's run to the same destination: what the program takes
  // before any row.
  long baseline_kib(const std::vector<std::string>& extra, const Launch& launch) const {
    std::vector<std::string> args{"plan", scratch_.write("short.csv", "tx_mhz\n146.52\n")};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProgramEnd end = run_program(args, launch);
    EXPECT_EQ(end.status, 0) << end.err;
    return end.peak_rss_kib;
  }

  ScratchDir scratch_{"varn-plan-bounds"};
};

struct Hostile {
  const char* what;
  std::string path;  // the plan's file
  bool from_standard_input = false;
  std::string line;  // after "NAME:"
};

TEST_F(PlanBounds, AnInputBeyondTheBoundsIsABadRowReadNoFurther) {
  const std::string line_of_100_mb = (scratch_ / "line.csv").string();
  FileMaker(line_of_100_mb).add(std::string(1 << 20, 'a'), 100);
  const std::string huge_field = (scratch_ / "field.csv").string();
  FileMaker(huge_field)
      .add("tx_mhz,name\n146.52,a\n146.52,\"")
      .add(std::string(1 << 20, 'n'), 20)
      .add("\"\n146.52,b\n");
  const std::string field_over_lines = (scratch_ / "lines.csv").string();
  FileMaker(field_over_lines)
      .add("tx_mhz,name\n\n146.52,\"")
      .add(std::string(1000, 'n') + "\n", 20000)
      .add("\"\n");
  const std::string long_field = (scratch_ / "long_field.csv").string();
  FileMaker(long_field).add("tx_mhz,name\n146.52,").add(std::string(5000, 'n')).add("\n");
  const std::string many_columns = (scratch_ / "columns.csv").string();
  FileMaker(many_columns).add("tx_mhz").add(",c", 300).add("\n146.52\n");
  const std::string many_fields = (scratch_ / "fields.csv").string();
  FileMaker(many_fields).add("tx_mhz\n146.52\n146.52").add(",1", 1000000).add("\n");
  const std::string long_comment = (scratch_ / "comment.csv").string();
  FileMaker(long_comment).add("tx_mhz\n# ").add(std::string(1 << 20, '#'), 50).add("\n146.52\n");

  const std::string row = "the row is longer than 65536 bytes";
  const Hostile cases[] = {
      {"/dev/zero", "/dev/zero", false, "1: header row: " + row},
      {"/dev/zero on standard input", "/dev/zero", true, "1: header row: " + row},
      {"one line of 100 MB", line_of_100_mb, false, "1: header row: " + row},
      {"one line of 100 MB on standard input", line_of_100_mb, true, "1: header row: " + row},
      {"a quoted field of 20 MB", huge_field, false, "3: " + row},
      {"a quoted field over 20000 lines", field_over_lines, false, "3: " + row},
      {"a field of 5000 bytes", long_field, false, "2: a field is longer than 4096 bytes"},
      {"a header of 301 columns", many_columns, false,
       "1: header row: the row has more than 256 fields"},
      {"a row of a million fields", many_fields, false, "3: " + row},
      {"a comment of 50 MB", long_comment, false, "2: " + row},
  };
  const long baseline = baseline_kib({}, {.env = measured_memory()});
  for (const Hostile& c : cases) {
    Launch launch{.env = measured_memory(), .deadline = std::chrono::seconds(20)};
    std::vector<std::string> args{"plan", c.path};
    if (c.from_standard_input) {
      launch.in = Input::file(c.path);
      args = {"plan", "-"};
    }
    const ProgramEnd end = run_program(args, launch);
    const std::string name = c.from_standard_input ? "standard input" : c.path;
    EXPECT_EQ(end.status, 2) << c.what;
    EXPECT_EQ(end.err, name + ":" + c.line + "\n") << c.what;
    EXPECT_EQ(end.out, "") << c.what;
    EXPECT_LT(end.peak_rss_kib, baseline + margin_kib) << c.what;
  }
}

// Run out of address space as `(ulimit -v 1572864; varn plan /dev/zero)` did, when
// the program grew until a read failed and then wrote an empty plan with status 0.
TEST_F(PlanBounds, ALimitedMemoryGivesTheBadRowNotAnEmptyPlan) {
  if (sanitized) GTEST_SKIP() << "the sanitizers' shadow memory alone passes any such limit";
  const ProgramEnd end = run_program(
      {"plan", "/dev/zero"},
      {.limits = {.address_space = 1536UL << 20}, .deadline = std::chrono::seconds(20)});
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.err, "/dev/zero:1: header row: the row is longer than 65536 bytes\n");
  EXPECT_EQ(end.out, "");
}

// Half the rows tie at every extreme and a quarter receive only, so that every list of
// the summary is as long as the plan; the names are too long for the columns.
std::string long_plan(const ScratchDir& scratch, std::size_t rows) {
  std::string path = (scratch / "long.csv").string();
  std::ofstream out(path, std::ios::binary);
  out << "Location,Name,Frequency,Duplex,Offset\r\n";
  for (std::size_t i = 0; i < rows; ++i) {
    out << i << ",Channel " << i << " of the long plan,";
    switch (i % 4) {
      case 0:
        out << "162.550000,off,0.000000\r\n";
        break;
      case 1:
        out << "146.520000,,0.600000\r\n";
        break;
      default:
        out << (440 + static_cast<double>(i % 4000) * 0.0125) << ",-,5.000000\r\n";
        break;
    }
  }
  return path;
}

TEST_F(PlanBounds, ALongPlanIsWrittenInTheMemoryOfAShortOne) {
  // Every format of it is more than the margin: 10 MB as the sheet, 30 MB as JSON
  // (beyond the sanitized build's margin, but for the sheet).
  constexpr std::size_t rows = 40000;
  const std::string plan = long_plan(scratch_, rows);
  const std::string out = (scratch_ / "out").string();
  const std::string printer = (scratch_ / "printer").string();
  struct Destination {
    const char* what;
    std::vector<std::string> args;
    Launch launch;
  };
  Environment printing = measured_memory();
  printing.emplace_back("VARN_PRINTER", printer);
  const Destination destinations[] = {
      {"standard output", {}, {.out = Output::path(out), .env = measured_memory()}},
      {"-o", {"-o", out}, {.env = measured_memory()}},
      {"--print", {"--print", "-o", out}, {.env = printing}},
  };
  for (const Destination& destination : destinations) {
    std::ofstream(out).flush();  // Output::path opens what is there
    const long baseline = baseline_kib(destination.args, destination.launch);
    for (const char* format : {"text", "csv", "json", "sheet"}) {
      std::vector<std::string> args{"plan", plan, "--format", format};
      args.insert(args.end(), destination.args.begin(), destination.args.end());
      std::filesystem::remove(printer);
      std::ofstream(out).flush();  // empty, so that its size is this run's
      const ProgramEnd end = run_program(args, destination.launch);
      ASSERT_EQ(end.status, 0) << destination.what << ", " << format << ": " << end.err;
      const auto written = std::filesystem::file_size(out);
      EXPECT_GT(written, rows * 20) << destination.what << ", " << format;
      EXPECT_LT(end.peak_rss_kib, baseline + margin_kib)
          << destination.what << ", " << format << ": " << written << " bytes written";
    }
  }
  EXPECT_GT(std::filesystem::file_size(printer), rows * 100) << "the sheet was printed";
}

// The names in the folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PlanBounds, AnEndingSignalRemovesTheNewOutputFileAndEndsTheRunByItself) {
  const std::filesystem::path folder = scratch_ / "out";
  std::filesystem::create_directory(folder);
  const std::string out = scratch_.write("out/plan.txt", "the old plan\n");
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    RunningProgram program({"plan", "-", "-o", out}, {.in = Input::pipe()});
    // A large plan from a pipe held open: the check is still reading it.
    program.type("tx_mhz,name\n");
    for (int i = 0; i < 2000; ++i) program.type("146.52,channel " + std::to_string(i) + "\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (names_in(folder).size() < 2 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::vector<std::string> during = names_in(folder);
    ASSERT_EQ(during.size(), 2U) << "the new file beside the old, " << strsignal(signal_number);
    EXPECT_TRUE(during[0].starts_with(".plan.txt.")) << during[0];
    program.signal(signal_number);
    const ProgramEnd end = program.finish();
    EXPECT_EQ(end.status, 128 + signal_number) << strsignal(signal_number) << ": " << end.err;
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"plan.txt"}) << strsignal(signal_number);
    EXPECT_EQ(scratch_.read("out/plan.txt"), "the old plan\n") << strsignal(signal_number);
  }
}

TEST_F(PlanBounds, TheFileSizeLimitIsAFailureWithAMessage) {
  const std::string plan = long_plan(scratch_, 2000);  // 90 KB, its text 500 KB
  const std::filesystem::path folder = scratch_ / "out";
  std::filesystem::create_directory(folder);
  const std::string out = scratch_.write("out/plan.txt", "the old plan\n");
  const Limits limits{.file_size = 64 * 1024};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool from_pipe;  // the plan on standard input through a pipe, which is copied
    std::string err;
  };
  const Case cases[] = {
      {"-o", {"plan", plan, "-o", out}, false, "varn: " + out + ": File too large\n"},
      {"standard output", {"plan", plan}, false, "varn: standard output: File too large\n"},
      {"the copy of standard input",
       {"plan", "-", "-o", out},
       true,
       "varn: temporary copy of standard input: File too large\n"},
  };
  for (const Case& c : cases) {
    RunningProgram program(c.args,
                           {.in = c.from_pipe ? Input::pipe() : Input::null(), .limits = limits});
    if (c.from_pipe) program.type(scratch_.read("long.csv"));
    const ProgramEnd end = program.finish();
    EXPECT_EQ(end.status, 1) << c.what;
    EXPECT_EQ(end.err, c.err) << c.what;
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"plan.txt"}) << c.what;
    EXPECT_EQ(scratch_.read("out/plan.txt"), "the old plan\n") << c.what;
  }
}

// A pipe is copied for the second reading: a temporary folder that is not there is
// the run's failure (status 1), not the plan's.
TEST_F(PlanBounds, NoRoomForTheCopyOfAPipeIsAFailureOfItsOwn) {
  RunningProgram program({"plan", "-"},
                         {.in = Input::pipe(), .env = {{"TMPDIR", (scratch_ / "none").string()}}});
  program.type("tx_mhz\n146.52\n");
  const ProgramEnd end = program.finish();
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.err, "varn: temporary copy of standard input: No such file or directory\n");
  EXPECT_EQ(end.out, "");
}

TEST_F(PlanBounds, ACellOfTerminalControlsReachesStandardErrorAsQuestionMarks) {
  const std::string cell = "\x1b]2;PWNED\x07\x1b[2J";
  const std::string plan = scratch_.write("escape.csv", "tx_mhz,name\n" + cell + ",a\n");
  const ProgramEnd end = run_program({"plan", plan});
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.err, plan + ":2: column 'tx_mhz': '?]2;PWNED??[2J' is not a number\n");
  // A C1 control too (U+009B is CSI); other characters are left as they are.
  const std::string more = scratch_.write("c1.csv",
                                          "tx_mhz\n\xC2\x9B"
                                          "2J\xC3\xA9\n");
  const ProgramEnd c1 = run_program({"plan", more});
  EXPECT_EQ(c1.err, more + ":2: column 'tx_mhz': '?2J\xC3\xA9' is not a number\n");
}

}  // namespace
}  // namespace varn
