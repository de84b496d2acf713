// The program's entry point: the command line's answers, or the calculator's dialogue.
#include "app/cli/command_line.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/standard_output.hpp"
#include "calc/dialogue/run_frame.hpp"
#include "console/program_name.hpp"
#include "console/run_failure.hpp"

int main(int argc, char** argv) {
  varn::CommandResult command;
  try {
    command = varn::run_command_line(argc, argv, varn::subcommand_table());
  } catch (const varn::RunFailure& failure) {
    // A subcommand's arithmetic failed as the dialogue's would ("Overflow"), or its
    // printer did: the report's message, then what the screen could not say.
    std::string reason = failure.message();
    if (!failure.detail().empty()) reason += ": " + failure.detail();
    return varn::write_answer("", std::string(varn::program_name) + ": " + reason + "\n", 1);
  }
  if (!command.run_dialogue)
    return varn::write_answer(command.out, command.err, command.exit_status);
  return varn::run_program();
}
