// The README's plan example holds: its file is docs/examples/radio.csv, and the output
// it shows is the program's, line for line (the file's place aside).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program_run.hpp"

namespace varn {
namespace {

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(VARN_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The indented lines after the line "    $ COMMAND", up to the next command.
std::string shown_after(const std::string& readme, const std::string& command) {
  const std::string head = "    $ " + command + "\n";
  std::size_t at = readme.find(head);
  if (at == std::string::npos) return {};
  at += head.size();
  std::string out;
  while (at < readme.size() && readme.compare(at, 6, "    $ ") != 0) {
    const std::size_t end = readme.find('\n', at);
    const std::string line = readme.substr(at, end - at);
    if (!line.empty() && !line.starts_with("    ")) break;
    out += (line.empty() ? "" : line.substr(4)) + "\n";
    at = end + 1;
  }
  while (out.ends_with("\n\n")) out.pop_back();
  return out;
}

TEST(ReadmeExampleRun, ThePlanExampleIsWhatTheProgramWrites) {
  const std::string readme = source_file("README.md");
  const std::string file = source_file("docs/examples/radio.csv");
  EXPECT_EQ(shown_after(readme, "cat radio.csv"), file);

  const std::string plan = std::string(VARN_SOURCE_DIR) + "/docs/examples/radio.csv";
  ProgramEnd run = run_program({"plan", plan, "--if", "21.4", "--tx-band", "144:148"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string shown = shown_after(readme, "varn plan radio.csv --if 21.4 --tx-band 144:148");
  ASSERT_FALSE(shown.empty());
  // The README's reader keeps the file elsewhere, and on another day.
  std::string out = run.out;
  out.replace(out.find(plan), plan.size(), "/home/tech/varn/docs/examples/radio.csv");
  const std::size_t date = out.find("), ") + 3;
  out.replace(date, 10, shown.substr(shown.find("), ") + 3, 10));
  EXPECT_EQ(out, shown);
}

}  // namespace
}  // namespace varn
