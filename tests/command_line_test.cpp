#include "app/commands/command_line.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace varn {
namespace {

CommandResult read(std::vector<const char*> args) {
  return run_command_line(std::span<const char* const>(args.data(), args.size()));
}

TEST(CommandLine, NoArgumentsRunsTheDialogueAndWritesNothing) {
  const CommandResult none = read({});
  EXPECT_TRUE(none.run_dialogue);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "");

  // "--" alone ends the options and leaves no operand, as getopt reads it.
  EXPECT_TRUE(read({"--"}).run_dialogue);

  // From main's own argc and argv: the program name is not an argument.
  const char* argv[] = {"varn", nullptr};
  EXPECT_TRUE(run_command_line(1, argv).run_dialogue);
  EXPECT_TRUE(run_command_line(0, argv).run_dialogue);
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndExitZero) {
  for (const char* option : {"--help", "--he", "--h"}) {
    const CommandResult help = read({option});
    EXPECT_FALSE(help.run_dialogue) << option;
    EXPECT_EQ(help.exit_status, 0) << option;
    EXPECT_TRUE(help.out.starts_with("Usage: varn [OPTION]\n")) << option;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << option;
    EXPECT_EQ(help.err, "") << option;
  }
  for (const char* option : {"--version", "--vers", "--v"}) {
    const CommandResult version = read({option});
    EXPECT_FALSE(version.run_dialogue) << option;
    EXPECT_EQ(version.exit_status, 0) << option;
    EXPECT_TRUE(std::regex_search(version.out, std::regex(R"(^varn [0-9]+\.[0-9]+\.[0-9]+\n)")))
        << version.out;
    EXPECT_EQ(version.err, "") << option;
  }
}

TEST(CommandLine, HelpTextFitsAnEightyColumnTerminal) {
  const std::string help = read({"--help"}).out;
  ASSERT_TRUE(help.ends_with("\n"));
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    EXPECT_LE(end - start, 79U) << help.substr(start, end - start);
    start = end + 1;
  }
}

TEST(CommandLine, TheFirstArgumentDecides) {
  EXPECT_EQ(read({"--version", "--bogus"}).exit_status, 0);
  EXPECT_TRUE(read({"--help", "--version"}).out.starts_with("Usage:"));
  EXPECT_EQ(read({"--bogus", "--help"}).exit_status, 2);
  EXPECT_EQ(read({"450", "--help"}).exit_status, 2);
  EXPECT_TRUE(read({"chart", "--help"}).out.starts_with("Usage: varn chart"));
  EXPECT_TRUE(read({"chart", "450", "--help"}).out.starts_with("Usage: varn chart"));
}

TEST(CommandLine, AnythingElseIsAUsageErrorOnStandardError) {
  struct Case {
    std::vector<const char*> args;
    const char* first_line;
  };
  const Case cases[] = {
      {{"--bogus"}, "varn: unrecognized option '--bogus'"},
      {{"--helpx"}, "varn: unrecognized option '--helpx'"},
      {{"--=x"}, "varn: unrecognized option '--=x'"},
      {{"--help=yes"}, "varn: option '--help' doesn't allow an argument"},
      {{"--vers=1"}, "varn: option '--version' doesn't allow an argument"},
      {{"-h"}, "varn: invalid option -- 'h'"},
      {{"-V"}, "varn: invalid option -- 'V'"},
      {{"450.0125"}, "varn: extra operand '450.0125'"},
      {{"-"}, "varn: extra operand '-'"},
      {{""}, "varn: extra operand ''"},
      {{"--", "--help"}, "varn: extra operand '--help'"},
      {{"--", "chart", "450"}, "varn: extra operand 'chart'"},
      {{"--ch"}, "varn: unrecognized option '--ch'"},
  };
  for (const Case& c : cases) {
    const CommandResult result = read(c.args);
    EXPECT_FALSE(result.run_dialogue) << c.first_line;
    EXPECT_EQ(result.exit_status, 2) << c.first_line;
    EXPECT_EQ(result.out, "") << c.first_line;
    EXPECT_EQ(result.err,
              std::string(c.first_line) + "\nTry 'varn --help' for more information.\n");
  }
}

}  // namespace
}  // namespace varn
