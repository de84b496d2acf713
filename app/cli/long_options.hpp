#pragma once
// Two conventions of GNU long options that the command-line library leaves out: a
// unique prefix selects an option ("--fo json" is "--format json"), and an option
// that takes no value refuses one ("--help=yes"). Applied before the library parses.

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace varn {

// `args` after the program name; returns them with every prefix written out in full.
// Throws UsageError for an ambiguous prefix or a value given to a flag; the message
// names the subcommand in whose options it happened, when there is one.
[[nodiscard]] std::vector<std::string> spell_out_long_options(const std::vector<std::string>& args,
                                                              CLI::App& program);

}  // namespace varn
