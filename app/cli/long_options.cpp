/*
 * Rewrites the argument list before CLI11 parses it. spell_out_long_options walks the words once
 * and tracks which parser is in force, first the program's and then that of the subcommand it
 * meets. Each long option before a "--" goes to spelled_out, which looks its name up among that
 * parser's own options and gives back the full spelling or throws UsageError. The other words pass
 * through unchanged and in order.
 */
#include "app/cli/long_options.hpp"

#include <CLI/CLI.hpp>

#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"

namespace varn {
namespace {

struct LongOption {
  const CLI::Option* option = nullptr;
  std::string name;
};

std::vector<LongOption> long_options(const CLI::App& app) {
  std::vector<LongOption> out;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) out.push_back({option, name});
  }
  return out;
}

std::string spelled_out(const std::string& argument, const CLI::App& app,
                        const std::string& context) {
  const std::string body = argument.substr(2);
  const std::size_t equals = body.find('=');
  const std::string name = body.substr(0, equals);
  if (name.empty()) return argument;

  std::vector<LongOption> matches;
  for (const LongOption& candidate : long_options(app)) {
    // An exact name wins over longer names that begin with it: "--print" is also a prefix of
    // "--print-option" and would otherwise be ambiguous.
    if (candidate.name == name) {
      matches = {candidate};
      break;
    }
    if (candidate.name.starts_with(name)) matches.push_back(candidate);
  }
  if (matches.empty()) return argument;  // the library reports it as not recognised
  if (matches.size() > 1) {
    std::string possibilities;
    for (const LongOption& match : matches) possibilities += " '--" + match.name + "'";
    throw UsageError(usage_message(
        context, "option '--" + name + "' is ambiguous; possibilities:" + possibilities));
  }
  const LongOption& match = matches.front();
  // An expected maximum of 0 marks an option without a value, so "--strict=yes" is refused while
  // "--format=json" goes on.
  if (equals != std::string::npos && match.option->get_expected_max() == 0) {
    throw UsageError(
        usage_message(context, "option '--" + match.name + "' doesn't allow an argument"));
  }
  return "--" + match.name + (equals == std::string::npos ? "" : body.substr(equals));
}

CLI::App* subcommand_named(CLI::App& program, const std::string& name) {
  const std::vector<CLI::App*> found =
      program.get_subcommands([&name](CLI::App* sub) { return sub->get_name() == name; });
  return found.empty() ? nullptr : found.front();
}

}  // namespace

std::vector<std::string> spell_out_long_options(const std::vector<std::string>& args,
                                                CLI::App& program) {
  std::vector<std::string> out;
  CLI::App* current = &program;
  std::string context;
  bool operands_only = false;
  for (const std::string& argument : args) {
    if (operands_only) {
      out.push_back(argument);
      continue;
    }
    // The "--" itself is still copied below, so the library also learns that operands follow.
    if (argument == "--") {
      operands_only = true;
    } else if (argument.starts_with("--")) {
      out.push_back(spelled_out(argument, *current, context));
      continue;
    } else if (current == &program && !argument.starts_with("-")) {
      // Once a subcommand is found, current is no longer the program, so a later operand that
      // equals a subcommand's name cannot switch parsers.
      CLI::App* subcommand = subcommand_named(program, argument);
      if (subcommand != nullptr) {
        current = subcommand;
        context = argument;
      }
    }
    out.push_back(argument);
  }
  return out;
}

}  // namespace varn
