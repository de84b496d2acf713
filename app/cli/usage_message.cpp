/*
 * Builds the two-line usage error; a command's name goes into both the message and the hint, and
 * an empty one leaves just the program's name in each.
 */
#include "app/cli/usage_message.hpp"

namespace varn {

std::string usage_message(std::string_view command, std::string_view what) {
  std::string named(program_name);
  if (!command.empty()) named.append(" ").append(command);
  std::string out(program_name);
  out.append(": ");
  if (!command.empty()) out.append(command).append(": ");
  out.append(what).append("\nTry '").append(named).append(" --help' for more information.\n");
  return out;
}

}  // namespace varn
