/*
 * Runs the command line in process against the real subcommand table and checks the CommandResult
 * that comes back: whether the dialogue should start, the exit status, and the texts for standard
 * output and standard error. The cases go through read(), except those that test the argc and argv
 * form. Nothing is printed and no state passes between tests. The last test reads the manual page
 * from the source tree and holds it, the table and the help texts to one another, so a changed
 * synopsis has to be changed in the table and in the page together.
 */
#include "app/cli/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/subcommand_table.hpp"

namespace varn {
namespace {

// The words stand without a program name, so read({"chart"}) has "chart" as its first argument.
// The span only points into args, which lives until the call returns.
CommandResult read(std::vector<const char*> args) {
  return run_command_line(std::span<const char* const>(args.data(), args.size()),
                          subcommand_table());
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
  // An argc of 0 has not even a program name to skip, so the count of arguments must not become
  // -1; it reads as no arguments, like an argc of 1.
  EXPECT_TRUE(run_command_line(1, argv, subcommand_table()).run_dialogue);
  EXPECT_TRUE(run_command_line(0, argv, subcommand_table()).run_dialogue);
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndExitZero) {
  // A long option may be cut short while it stays unambiguous, as getopt_long allows; one letter
  // after the dashes is enough here.
  for (const char* option : {"--help", "--he", "--h", "-h"}) {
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
    // Any three-part number passes, so a new release needs no change here, but the line must end
    // right after the third part.
    EXPECT_TRUE(std::regex_search(version.out, std::regex(R"(^varn [0-9]+\.[0-9]+\.[0-9]+\n)")))
        << version.out;
    EXPECT_EQ(version.err, "") << option;
  }
}

TEST(CommandLine, HelpTextFitsAnEightyColumnTerminal) {
  const std::string help = read({"--help"}).out;
  // This must stay an ASSERT. Without a last line feed, find() would give npos, end + 1 would wrap
  // round to 0, and the loop would start again from the top for ever.
  ASSERT_TRUE(help.ends_with("\n"));
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    // The length is counted in bytes without the line feed; 79 leaves the last column of the
    // eighty free.
    EXPECT_LE(end - start, 79U) << help.substr(start, end - start);
    start = end + 1;
  }
}

TEST(CommandLine, TheFirstArgumentDecides) {
  EXPECT_EQ(read({"--version", "--bogus"}).exit_status, 0);
  EXPECT_TRUE(read({"--help", "--version"}).out.starts_with("Usage:"));
  EXPECT_EQ(read({"--bogus", "--help"}).exit_status, 2);
  // 450 is no subcommand, so it is refused before --help is looked at; after chart, the same word
  // is an operand and the --help behind it still answers.
  EXPECT_EQ(read({"450", "--help"}).exit_status, 2);
  EXPECT_TRUE(read({"chart", "--help"}).out.starts_with("Usage: varn chart"));
  EXPECT_TRUE(read({"chart", "450", "--help"}).out.starts_with("Usage: varn chart"));
  // -h is --help everywhere, answering before an operand is missed.
  for (const SubcommandEntry& entry : subcommand_table()) {
    for (const char* option : {"-h", "--help"}) {
      // data() is passed on as a C string, so the names in the table have to end in a null
      // character, as literals do.
      const CommandResult help = read({entry.name.data(), option});
      EXPECT_EQ(help.exit_status, 0) << entry.name << " " << option;
      EXPECT_TRUE(help.out.starts_with("Usage: varn " + std::string(entry.name)))
          << entry.name << " " << option << ": " << help.err;
    }
  }
}

TEST(CommandLine, AMistypedOptionIsNamedBeforeAMissingOperand) {
  const CommandResult bogus = read({"chart", "--bogus"});
  EXPECT_EQ(bogus.exit_status, 2);
  EXPECT_EQ(bogus.err,
            "varn: chart: unrecognized option '--bogus'\n"
            "Try 'varn chart --help' for more information.\n");
  // chart knows --strict, so nothing is left to complain of but the operand.
  const CommandResult missing = read({"chart", "--strict"});
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_EQ(missing.err,
            "varn: chart: missing operand TX\nTry 'varn chart --help' for more information.\n");
}

TEST(CommandLine, AnythingElseIsAUsageErrorOnStandardError) {
  struct Case {
    std::vector<const char*> args;
    const char* first_line;
  };
  // An abbreviated option is reported by its full name, so --vers=1 names --version. After "--"
  // even chart is an operand. A near miss by a swapped, dropped or wrongly capitalised letter gets
  // a suggestion; help and x are near no name and get the whole list, so these two texts change
  // when the table gains a subcommand.
  const Case cases[] = {
      {{"--bogus"}, "varn: unrecognized option '--bogus'"},
      {{"--helpx"}, "varn: unrecognized option '--helpx'"},
      {{"--=x"}, "varn: unrecognized option '--=x'"},
      {{"--help=yes"}, "varn: option '--help' doesn't allow an argument"},
      {{"--vers=1"}, "varn: option '--version' doesn't allow an argument"},
      {{"-x"}, "varn: invalid option -- 'x'"},
      {{"-V"}, "varn: invalid option -- 'V'"},
      {{"450.0125"}, "varn: extra operand '450.0125'"},
      {{"-"}, "varn: extra operand '-'"},
      {{""}, "varn: extra operand ''"},
      {{"--", "--help"}, "varn: extra operand '--help'"},
      {{"--", "chart", "450"}, "varn: extra operand 'chart'"},
      {{"--ch"}, "varn: unrecognized option '--ch'"},
      // A word where the subcommand stands is a subcommand mistyped or unknown.
      {{"chrt", "146.52"}, "varn: unknown subcommand 'chrt'; did you mean 'chart'?"},
      {{"cahrt"}, "varn: unknown subcommand 'cahrt'; did you mean 'chart'?"},
      {{"Plan", "x.csv"}, "varn: unknown subcommand 'Plan'; did you mean 'plan'?"},
      {{"decod"}, "varn: unknown subcommand 'decod'; did you mean 'decode'?"},
      {{"chek", "450"}, "varn: unknown subcommand 'chek'; did you mean 'check'?"},
      {{"help"}, "varn: unknown subcommand 'help' (chart, decode, check, plan, boards)"},
      {{"x"}, "varn: unknown subcommand 'x' (chart, decode, check, plan, boards)"},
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

// The manual page's SYNOPSIS as plain lines: the font macros' words joined as roff
// joins them (.B and .I with blanks, .RB and its kin alternately without), a line per
// ".br".
std::vector<std::string> manual_synopsis() {
  std::ifstream page(std::string(VARN_SOURCE_DIR) + "/docs/varn.1");
  // One empty line to begin with, so that lines.back() is valid before the first ".br".
  std::vector<std::string> lines(1);
  bool in_synopsis = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) {
      in_synopsis = line == ".SH SYNOPSIS";
      continue;
    }
    if (!in_synopsis) continue;
    if (line == ".br") {
      lines.emplace_back();
      continue;
    }
    std::string text;
    // A line without a blank gives npos, which makes the whole line the macro and leaves no words.
    const std::size_t blank = line.find(' ');
    const std::string macro = line.substr(0, blank);
    std::istringstream words(blank == std::string::npos ? "" : line.substr(blank + 1));
    for (std::string word; words >> word;) {
      if (macro == ".B" || macro == ".I")
        text += (text.empty() ? "" : " ") + word;
      else
        text += word;  // .RB, .RI, .BR, .IR, .BI, .IB: no blank between the parts
    }
    // A plain text line has no macro, so the whole line replaces what the loop joined from its
    // words.
    if (!line.starts_with(".")) text = line;
    // The roff minus \- becomes a plain one, so ".RB [ \-h ]" ends as "[-h]". The replacement
    // holds no backslash, so the search comes to an end.
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
    std::string& out = lines.back();
    // Source lines run on with one blank between them: ".B varn chart" and then ".I TX" give "varn
    // chart TX".
    out += (out.empty() ? "" : " ") + text;
  }
  return lines;
}

TEST(CommandLine, EverySynopsisOfTheTableIsTheManualPages) {
  const std::vector<std::string> manual = manual_synopsis();
  // A page that can't be opened still yields one empty line, so the size is compared with the
  // table's and not with zero.
  ASSERT_GE(manual.size(), subcommand_table().size()) << "no SYNOPSIS read";
  const std::string help = read({"--help"}).out;
  for (const SubcommandEntry& entry : subcommand_table()) {
    // The blank at the end keeps a name from matching a longer one that begins with it.
    const std::string usage = "varn " + std::string(entry.name) + " ";
    const auto line = std::find_if(manual.begin(), manual.end(),
                                   [&](const std::string& l) { return l.starts_with(usage); });
    ASSERT_NE(line, manual.end()) << "the manual page has no synopsis of " << entry.name;
    // The table gives the operands and the options each must have, then "[OPTION]...".
    std::string fixed(entry.synopsis);
    constexpr std::string_view more = " [OPTION]...";
    // The manual may spell out the options where the table has only "[OPTION]...", so just the
    // part before it is compared, as a prefix: "TX [OPTION]..." is cut to "TX".
    if (fixed.ends_with(more)) fixed.resize(fixed.size() - more.size());
    EXPECT_TRUE(line->substr(usage.size()).starts_with(fixed))
        << "table: " << entry.synopsis << "\nmanual: " << *line;
    EXPECT_NE(help.find("  or:  " + usage + std::string(entry.synopsis) + "\n"), std::string::npos)
        << entry.name;
    const std::string own_help = read({entry.name.data(), "--help"}).out;
    EXPECT_TRUE(own_help.starts_with("Usage: " + usage + std::string(entry.synopsis) + "\n"))
        << own_help;
  }
  // And every subcommand of the manual page is in the table.
  for (const std::string& line : manual) {
    if (!line.starts_with("varn ") || line.starts_with("varn -")) continue;
    // 5 is the length of "varn ". In "varn chart TX" the next blank is at 10, which leaves 5
    // characters, "chart"; with no further blank, substr stops at the end of the line.
    const std::string name = line.substr(5, line.find(' ', 5) - 5);
    EXPECT_TRUE(std::any_of(subcommand_table().begin(), subcommand_table().end(),
                            [&](const SubcommandEntry& e) { return e.name == name; }))
        << name;
  }
}

}  // namespace
}  // namespace varn
