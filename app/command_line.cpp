/*
 * Decides from the arguments alone whether the dialogue runs or a text is written and the process
 * ends. read_command_line goes through the words from the left, and the first one that is not the
 * "--" marker settles the result: a long option goes to read_long_option, anything else becomes a
 * usage error. The helpers answer and usage_error build a result with run_dialogue off, while a
 * default CommandLine stands for the dialogue.
 */
#include "app/command_line.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#ifndef VARN_VERSION
#error "VARN_VERSION must be defined by the build (the project version)"
#endif

namespace varn {
namespace {

constexpr std::string_view program_name = "varn";

constexpr std::string_view help_text =
    "Usage: varn [OPTION]\n"
    "Work out the synthesizer links of a two-way radio: the N and A counts for\n"
    "transmit and receive, shown as a chart of the programming links to open.\n"
    "\n"
    "With no option, varn asks for the transmit and receive frequencies in MHz\n"
    "(and, below 200 MHz, the IF and the channel step), shows the chart and, on P,\n"
    "prints it. A transmit frequency of 0 ends the program.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Environment:\n"
    "  VARN_PRINTER   printer device or file for the report (default /dev/lp0)\n"
    "\n"
    "Exit status is 0 whenever the dialogue ran, also after a failure report;\n"
    "2 for a usage error.\n"
    "\n"
    "Full documentation: man varn\n";

// The project version, handed in by the build.
constexpr std::string_view version = VARN_VERSION;

std::string version_text() {
  return std::string(program_name) + " " + std::string(version) + "\n" +
         "Written by the varn developers.\n";
}

// A usage error: glibc getopt's wording, then the hint, as GNU programs write them.
constexpr int usage_error_status = 2;

CommandLine usage_error(std::string_view what) {
  CommandLine result;
  result.run_dialogue = false;
  result.exit_status = usage_error_status;
  result.err.append(program_name).append(": ").append(what).append("\n");
  result.err.append("Try '").append(program_name).append(" --help' for more information.\n");
  return result;
}

CommandLine answer(std::string_view text) {
  CommandLine result;
  result.run_dialogue = false;
  result.out = text;
  return result;
}

enum class LongOption { Help, Version };

struct LongOptionName {
  std::string_view name;
  LongOption option;
};

// The lookup stops at the first name that begins with the typed one, so no two entries may share a
// first letter: with "verbose" added, "--ver" would silently pick whichever stands first.
constexpr std::array<LongOptionName, 2> long_options{{
    {"help", LongOption::Help},
    {"version", LongOption::Version},
}};

// "--name" or "--name=value"; like getopt_long, a unique prefix of a name selects it.
CommandLine read_long_option(std::string_view argument) {
  // Dropping two characters relies on the caller having seen the leading "--". For "--vers=1" the
  // body is "vers=1", equals is 4 and name is "vers"; without "=", equals is npos and name is the
  // whole body.
  const std::string_view body = argument.substr(2);
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);

  const LongOptionName* match = nullptr;
  for (const LongOptionName& candidate : long_options) {
    // Every name starts with the empty text, so without the first test "--=x" would be taken for
    // --help.
    if (!name.empty() && candidate.name.starts_with(name)) {
      // The names share no prefix, so a second match cannot occur; keep the first.
      match = &candidate;
      break;
    }
  }
  if (match == nullptr) {
    return usage_error("unrecognized option '" + std::string(argument) + "'");
  }
  if (equals != std::string_view::npos) {
    return usage_error("option '--" + std::string(match->name) + "' doesn't allow an argument");
  }
  return match->option == LongOption::Help ? answer(help_text) : answer(version_text());
}

}  // namespace

CommandLine read_command_line(std::span<const char* const> args) {
  bool options_ended = false;
  for (const char* raw : args) {
    // A string_view must not be built from a null pointer; a null entry is read as an empty word
    // and refused as an extra operand.
    const std::string_view argument = raw == nullptr ? std::string_view() : std::string_view(raw);
    if (!options_ended && argument == "--") {
      options_ended = true;  // "--" ends the options; any word after it is an operand
      continue;
    }
    if (!options_ended && argument.starts_with("--")) return read_long_option(argument);
    // The size test leaves a lone "-" to be treated as an operand. Of "-xyz" just the 'x' is
    // named.
    if (!options_ended && argument.size() > 1 && argument.front() == '-') {
      return usage_error("invalid option -- '" + std::string(1, argument[1]) + "'");
    }
    return usage_error("extra operand '" + std::string(argument) + "'");
  }
  // Reached with no arguments or with a single "--"; a second "--" is already an operand and is
  // refused above.
  return CommandLine{};
}

CommandLine read_command_line(int argc, const char* const* argv) {
  // With an argc of 0, argc - 1 would be cast to a huge span length.
  if (argc <= 1 || argv == nullptr) return CommandLine{};
  return read_command_line(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
}

}  // namespace varn
