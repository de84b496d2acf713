// The program's entry point: the command line's answers, or the calculator's dialogue.
#include <unistd.h>

#include <new>

#include "app/cli/command_line.hpp"
#include "app/commands/subcommand_table.hpp"
#include "app/files/ending_signals.hpp"
#include "app/standard_output.hpp"
#include "calc/dialogue/run_frame.hpp"
#include "console/program_name.hpp"
#include "console/run_failure.hpp"

int main(int argc, char** argv) {
  varn::CommandResult command;
  // A subcommand's way with the ending signals; the dialogue keeps its own.
  if (argc > 1) varn::take_ending_signals();
  try {
    varn::DescriptorStreams streams(STDOUT_FILENO, STDERR_FILENO);
    command = varn::run_command_line(argc, argv, varn::subcommand_table(), streams);
  } catch (const varn::RunFailure& failure) {
    // A subcommand's arithmetic failed as the dialogue's would ("Overflow"), or its
    // printer or its standard output did: the report's message, then what the screen
    // could not say.
    std::string reason = failure.message();
    if (!failure.detail().empty()) reason += (reason.empty() ? "" : ": ") + failure.detail();
    return varn::write_answer("", std::string(varn::program_name) + ": " + reason + "\n", 1);
  } catch (const std::bad_alloc&) {
    return varn::write_answer("",
                              std::string(varn::program_name) + ": " +
                                  std::string(varn::failure_text::out_of_memory) + "\n",
                              1);
  }
  if (!command.run_dialogue)
    return varn::write_answer(command.out, command.err, command.exit_status);
  varn::give_back_ending_signals();
  return varn::run_program();
}
