// The program's entry point: answers --help and --version, then runs the calculator.
#include <cstdio>

#include "app/command_line.hpp"
#include "calc/run_frame.hpp"

int main(int argc, char** argv) {
  const varn::CommandLine command = varn::read_command_line(argc, argv);
  if (!command.run_dialogue) {
    std::fputs(command.out.c_str(), stdout);
    std::fputs(command.err.c_str(), stderr);
    return command.exit_status;
  }
  return varn::run_program();
}
