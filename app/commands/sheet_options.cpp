/*
 * Adds the paper and output options to a parser, turns what was parsed into a paper size and a
 * file name, and moves a finished answer into a file. add_sheet_options stores the option pointers
 * whose counts are read later, so it and the parse come first.
 */
#include "app/commands/sheet_options.hpp"

#include <CLI/CLI.hpp>
#include <cstring>

#include "app/commands/paper_source.hpp"
#include "app/replaced_file.hpp"
#include "console/program_name.hpp"

namespace varn {

std::string SheetOptions::output_file() const {
  if (output_option == nullptr || output_option->count() == 0 || output == "-") return "";
  return output;
}

PaperSize SheetOptions::paper_size(std::string_view command) const {
  return chosen_paper(command, paper_option->count() > 0 ? &paper : nullptr);
}

void add_sheet_options(CLI::App& parser, SheetOptions& options, bool output) {
  options.paper_option = parser.add_option("--paper", options.paper);
  if (output) options.output_option = parser.add_option("-o,--output", options.output);
}

CommandResult published(CommandResult result, const std::string& file) {
  if (file.empty()) return result;
  ReplacedFile output(file);
  int error = output.open_error();
  if (error == 0) {
    output.write(result.out);
    error = output.commit();
  }
  // Emptied on failure too, so an answer meant for the file is not left for standard output.
  result.out.clear();
  if (error != 0) {
    result.exit_status = 1;
    result.err += std::string(program_name) + ": " + file + ": " + std::strerror(error) + "\n";
  }
  return result;
}

}  // namespace varn
