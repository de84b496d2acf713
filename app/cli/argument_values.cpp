/*
 * Converts argument strings to numbers, links and formats. The dialogue's parsers decide what is
 * accepted; a refusal leaves as a UsageError that names the command and the argument, so a caller
 * that gets a value back has nothing more to check for errors.
 */
#include "app/cli/argument_values.hpp"

#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"
#include "console/number/number_syntax.hpp"

namespace varn {

double read_number_argument(std::string_view command, std::string_view what,
                            const std::string& text) {
  const ParsedEntry entry = parse_entry(text);
  if (entry.accepted) return entry.value;
  // For TX typed as "abc" this gives "TX: 'abc' is not a number", with the parser's own reason in
  // brackets after it when there is one.
  std::string message = std::string(what) + ": '" + text + "' is not a number";
  if (!entry.message.empty()) message.append(" (").append(entry.message).append(")");
  throw UsageError(usage_message(command, message));
}

LinkDigits read_links_argument(std::string_view command, std::string_view what,
                               const std::string& text) {
  LinksReading reading = read_links(text);
  if (!reading.accepted)
    throw UsageError(usage_message(command, std::string(what) + ": " + reading.error));
  return reading.digits;
}

void refuse_choice(std::string_view command, std::string_view option, const std::string& text,
                   std::string_view choices) {
  throw UsageError(usage_message(command, "invalid argument '" + text + "' for '" +
                                              std::string(option) + "' (" + std::string(choices) +
                                              ")"));
}

// Names must match exactly, so "CSV" is refused. Without `sheets`, "sheet" and "pdf" fall through
// to the refusal too, and its list leaves them out.
OutputFormat read_output_format(std::string_view command, const std::string& text, bool sheets) {
  if (text == "text") return OutputFormat::Text;
  if (text == "csv") return OutputFormat::Csv;
  if (text == "json") return OutputFormat::Json;
  if (sheets && text == "sheet") return OutputFormat::Sheet;
  if (sheets && text == "pdf") return OutputFormat::Pdf;
  // This call throws, so no return has to follow it.
  refuse_choice(command, "--format", text,
                sheets ? "text, csv, json, sheet or pdf" : "text, csv or json");
}

}  // namespace varn
