// What a run loads before it needs more: the C++ runtime, the terminfo library and
// the CSV library, nothing of the print service's client or of cairo, which are
// loaded when a queue is first used or a PDF first drawn. (The start-up's cost in
// instructions is measured by bench/startup_bench.sh.)

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/child_output.hpp"
#include "tests/support/program_run.hpp"

namespace varn {
namespace {

// The file names of the shared objects a running program has mapped, but the C
// library's own character set modules (gconv), which it loads for a conversion.
std::set<std::string> mapped_objects(pid_t pid) {
  std::set<std::string> objects;
  std::istringstream maps(read_text_file("/proc/" + std::to_string(pid) + "/maps"));
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.rfind('/');
    if (slash == std::string::npos || line.find("/gconv/") != std::string::npos) continue;
    const std::string name = line.substr(slash + 1);
    if (name.find(".so") != std::string::npos) objects.insert(name);
  }
  return objects;
}

// Whether the process is blocked in a read of its standard input: the system call it
// is in, then its arguments, as the kernel shows them.
bool reads_standard_input(pid_t pid) {
  std::istringstream call(read_text_file("/proc/" + std::to_string(pid) + "/syscall"));
  long number = -1;
  std::string fd;
  call >> number >> fd;
  return number == SYS_read && fd == "0x0";
}

TEST(StartUp, ARunThatNeedsNoPrinterLoadsTheRuntimeTerminfoAndTheCsvLibraryOnly) {
  constexpr std::array<std::string_view, 7> expected = {
      "ld-linux", "libc.so", "libm.so", "libgcc_s.so", "libstdc++.so", "libtinfo.so", "libcsv.so"};
  // A sanitized build brings its runtime as well.
  constexpr std::array<std::string_view, 3> sanitizers = {"libasan.so", "libubsan.so",
                                                          "liblsan.so"};
  const auto starts_one_of = [](const std::string& name, const auto& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view prefix) { return name.rfind(prefix, 0) == 0; });
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  // Each waits for its input, so that what it has loaded can be looked at.
  const Case cases[] = {
      {"the dialogue", {}},
      {"varn plan, reading a plan", {"plan", "-", "--print"}},
  };
  for (const Case& c : cases) {
    RunningProgram program(c.args, {.in = Input::pipe(), .env = {{"VARN_PRINTER", "cups:desk"}}});
    ASSERT_TRUE(program.started()) << c.name;
    // Looked at once the program waits on its input, not while the loader still
    // has its own cache mapped (a slow machine's start was once caught so).
    bool waits = false;
    for (int look = 0; look < 500 && !waits; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      waits = reads_standard_input(program.pid());
    }
    EXPECT_TRUE(waits) << c.name << " never waited on its input";
    const std::set<std::string> objects = mapped_objects(program.pid());
    int own = 0;
    for (const std::string& object : objects) {
      if (starts_one_of(object, sanitizers)) continue;
      ++own;
      EXPECT_TRUE(starts_one_of(object, expected)) << c.name << " loads " << object;
    }
    EXPECT_LE(own, 10) << c.name;
    EXPECT_GE(own, 5) << c.name << ": the maps were read";
    program.close_input();
    (void)program.finish();
  }
}

}  // namespace
}  // namespace varn
