/*
 * Gives the subcommand runs two shared steps: refusing a missing argument by throwing UsageError,
 * and turning the writer of the chosen format into a finished CommandResult with the caller's exit
 * status.
 */
#include "app/cli/subcommand.hpp"

#include <CLI/CLI.hpp>

#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "app/formats/channel_text.hpp"

namespace varn {

void require_given(std::string_view command, const CLI::Option* option, std::string_view name) {
  if (option->count() > 0) return;
  // The leading dash decides the wording: "--mode" is called a required option, "BOARD" a missing
  // operand.
  const std::string what = name.starts_with("-") ? "option '" + std::string(name) + "' is required"
                                                 : "missing operand " + std::string(name);
  throw UsageError(usage_message(command, what));
}

CommandResult answer_in_format(OutputFormat format, const FormatWriters& writers,
                               const std::vector<ChannelWarning>& warnings, int exit_status) {
  CommandResult result;
  result.run_dialogue = false;
  result.exit_status = exit_status;
  // An empty std::function throws std::bad_function_call when called, so a subcommand without a
  // sheet or PDF writer must refuse those formats before it gets here.
  switch (format) {
    case OutputFormat::Text:
      result.out = writers.text() + warning_block(warnings);
      break;
    case OutputFormat::Csv:
      result.out = writers.csv();
      result.err = warning_lines(warnings);
      break;
    case OutputFormat::Json:
      result.out = writers.json();
      break;
    case OutputFormat::Sheet:
      result.out = writers.sheet();
      break;
    case OutputFormat::Pdf:
      result.out = writers.pdf();
      break;
  }
  return result;
}

}  // namespace varn
