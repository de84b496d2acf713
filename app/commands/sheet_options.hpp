#pragma once
// The options of the subcommands that give sheets, besides --format: --paper for the
// PDF, -o for the file that takes the answer, and what they come to.

#include <memory>
#include <string>
#include <string_view>

#include "app/cli/command_result.hpp"
#include "app/paper/pdf_sheet.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace varn {

struct SheetOptions {
  std::string paper;
  std::string output;
  CLI::Option* paper_option = nullptr;
  CLI::Option* output_option = nullptr;

  // The file -o names, or empty for standard output ("-" too).
  [[nodiscard]] std::string output_file() const;
  [[nodiscard]] PaperSize paper_size(std::string_view command) const;
};

// --paper and, unless the subcommand has its own, -o; `options` must outlive the parse.
void add_sheet_options(CLI::App& parser, SheetOptions& options, bool output);

// The answer written to `file` (empty: left for standard output) by the rules of every
// output file: created or replaced only once it is whole. A failure is status 1 and a
// line naming the file.
[[nodiscard]] CommandResult published(CommandResult result, const std::string& file);

}  // namespace varn
