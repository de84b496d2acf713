#include "app/cli/subcommand.hpp"

#include "app/formats/channel_text.hpp"

namespace varn {

CommandResult answer_in_format(OutputFormat format, const FormatWriters& writers,
                               const std::vector<ChannelWarning>& warnings, int exit_status) {
  CommandResult result;
  result.run_dialogue = false;
  result.exit_status = exit_status;
  switch (format) {
    case OutputFormat::Text:
      result.out = writers.text();
      result.err = warning_lines(warnings);
      break;
    case OutputFormat::Csv:
      result.out = writers.csv();
      result.err = warning_lines(warnings);
      break;
    case OutputFormat::Json:
      result.out = writers.json();
      break;
  }
  return result;
}

}  // namespace varn
