#pragma once
// A subcommand as the command line knows it: a line of the subcommand table (its
// name, synopsis and summary, from which `varn --help` and its usage line are made),
// and what its add function gives once its options are on the parser: the rest of its
// help and the run that makes its answer once the whole line has been parsed. The run
// gives its answer back, or writes it as it goes into the streams (`varn plan`).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/argument_values.hpp"
#include "app/cli/command_result.hpp"
#include "app/cli/command_streams.hpp"
#include "calc/channel/channel_warnings.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace varn {

struct Subcommand {
  std::string_view help;  // after the usage line
  std::function<CommandResult(CommandStreams&)> run;
};

struct SubcommandEntry {
  std::string_view name;
  std::string_view synopsis;  // after "varn NAME ": "TX [RX] [OPTION]..."
  std::string_view summary;   // its line in `varn --help`
  // Puts the subcommand's options on its parser, which must outlive the run.
  Subcommand (*add)(CLI::App& parser);
};

// An operand ("TX") or option ("--mode") that the subcommand cannot do without: a usage
// error when it was not given. Checked by the run, after the whole line has been read, so
// that a word nothing took (a mistyped option) is named first.
void require_given(std::string_view command, const CLI::Option* option, std::string_view name);

// A subcommand's answer in the format asked for: only that one is made. Text and JSON
// carry the warnings inside, text after the answer, and so does the sheet; CSV on
// standard error.
struct FormatWriters {
  std::function<std::string()> text;
  std::function<std::string()> csv;
  std::function<std::string()> json;
  std::function<std::string()> sheet;  // only for a subcommand that gives one
  std::function<std::string()> pdf;    // the sheet as PDF
};
[[nodiscard]] CommandResult answer_in_format(OutputFormat format, const FormatWriters& writers,
                                             const std::vector<ChannelWarning>& warnings,
                                             int exit_status);

}  // namespace varn
